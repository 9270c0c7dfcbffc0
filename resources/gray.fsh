// Grey effect: the texture's luminance (Rec. 601 weights) tinted by the vertex colour, alpha kept.
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord) * v_color;
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(grey, grey, grey, c.a);
}
