// The engine in one include, each header once, grouped by area: the core, the nodes that draw with
// their resources, pixels and the GL ES renderer, the platform backends (window, headless view,
// sound), the actions, HTTP and the host seam. An area with many parts comes in through its entry
// header (actions/actions.h, host/host_seam.h, http/http_client.h), which includes them. Left out:
// the test kit (eng/testkit/) and what only the engine's own files use: the host seam's JNI and
// native backends (eng/host/jni/, eng/host/native/), the decoders behind image_decoder.h, the
// renderer's glyph atlas and built-in shader sources, the property actions' interpolation, the
// frame loops' record pool and the platform loops' shutdownEngine() (shutdown.h).
#pragma once

// Core: objects, tree, clock, input, scenes, services.
#include "eng/action.h"
#include "eng/action_manager.h"
#include "eng/application.h"
#include "eng/audio.h"
#include "eng/audio/recorder/audio_recorder.h"
#include "eng/boolean.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/file_utils.h"
#include "eng/geometry.h"
#include "eng/key_value_store.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/main_queue.h"
#include "eng/node.h"
#include "eng/object.h"
#include "eng/object_array.h"
#include "eng/ptr.h"
#include "eng/renderer.h"
#include "eng/reset_hooks.h"
#include "eng/scene.h"
#include "eng/scheduler.h"
#include "eng/text.h"
#include "eng/text_dictionary.h"
#include "eng/touch.h"
#include "eng/view.h"

// Nodes that draw, and their resources.
#include "eng/bitmap_font.h"
#include "eng/bitmap_font_cache.h"
#include "eng/bitmap_label.h"
#include "eng/blend_func.h"
#include "eng/clipping_node.h"
#include "eng/draw_node.h"
#include "eng/font_cache.h"
#include "eng/font_face.h"
#include "eng/font_library.h"
#include "eng/image_info.h"
#include "eng/menu.h"
#include "eng/menu_item.h"
#include "eng/menu_item_sprite.h"
#include "eng/menu_item_toggle.h"
#include "eng/nine_slice_sprite.h"
#include "eng/progress_bar.h"
#include "eng/property_list.h"
#include "eng/render_texture.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/text_label.h"
#include "eng/text_layout.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"
#include "eng/widgets/particle_batch_node.h"
#include "eng/widgets/particle_definition.h"
#include "eng/widgets/particle_system.h"
#include "eng/widgets/scroll_view.h"
#include "eng/widgets/table_view.h"
#include "eng/widgets/table_view_cell.h"

// Pixels: decoding, the GL ES renderer, shader programs.
#include "eng/image/image.h"
#include "eng/image/image_decoder.h"
#include "eng/image/png_codec.h"
#include "eng/render/gl_renderer.h"
#include "eng/render/gl_texture.h"
#include "eng/render/shader_program.h"

// Platforms: the desktop window and loop, the headless view and run, SDL2_mixer sound.
#include "eng/audio/sdl_mixer/sdl_mixer_audio.h"
#include "eng/platform/egl_headless/headless_loop.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/platform/sdl/desktop_loop.h"
#include "eng/platform/sdl/sdl_view.h"

// Actions.
#include "eng/actions/actions.h"

// HTTP and the host seam.
#include "eng/host/host_seam.h"
#include "eng/http/http_client.h"
