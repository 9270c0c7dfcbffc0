#!/usr/bin/env python3
"""Writes the seed corpora of the image-decoder and property-list fuzz targets
(tests/fuzz/corpus/image_decoders/ and tests/fuzz/corpus/plist/): small files of each kind the
game reads, whole and damaged.
"""
import base64
import gzip
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


# ---- PNG ----------------------------------------------------------------------------------------

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, colour_type, depth, rows, extra=b"", interlace=0):
    """rows: the filtered scanlines (each starting with its filter byte), already in pass order."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(b"".join(rows))) +
            chunk(b"IEND", b""))


def rgba_png():
    rows = [b"\x00" + b"".join(bytes([x * 60, y * 60, 200, 255 - x * 40]) for x in range(4)) for y in range(4)]
    return png(4, 4, 6, 8, rows)


def images():
    out = {}
    out["rgba_4x4.png"] = rgba_png()
    out["grey_3x2.png"] = png(3, 2, 0, 8, [b"\x00\x00\x80\xff", b"\x01\x10\x10\x10"])
    out["grey_alpha_16bit_2x1.png"] = png(2, 1, 4, 16, [b"\x00" + b"\x12\x34\xff\xff\x56\x78\x00\x00"])
    out["palette_2x2.png"] = png(2, 2, 3, 8, [b"\x00\x00\x01", b"\x00\x01\x00"],
                                 extra=chunk(b"PLTE", b"\xff\x00\x00\x00\x00\xff") + chunk(b"tRNS", b"\xff\x80"))
    out["rgb_paeth_2x2.png"] = png(2, 2, 2, 8, [b"\x04" + bytes(6), b"\x04" + bytes([9] * 6)])
    out["interlaced_1x1.png"] = png(1, 1, 6, 8, [b"\x00\x01\x02\x03\x04"], interlace=1)
    whole = rgba_png()
    out["cut.png"] = whole[: len(whole) // 2]
    out["huge_header.png"] = png(20000, 20000, 6, 8, [b"\x00"])
    out["jpeg_grey_8x8.jpg"] = jpeg([(100,)])
    out["jpeg_colour_8x8.jpg"] = jpeg([(180, 90, 200)])
    out["jpeg_cut.jpg"] = jpeg([(40, 60, 80)])[:-4]
    # PVR version 3 in each layout the decoder reads, and in a ".pvr.ccz".
    formats = {"rgba8888": (0x0808080861626772, 4), "rgba4444": (0x0404040461626772, 2),
               "rgb565": (0x0005060500626772, 2), "bgra8888": (0x0808080861726762, 4)}
    for name, (fmt, size) in formats.items():
        pixels = bytes((i * 37) & 0xFF for i in range(4 * 4 * size))
        out["v3_%s.pvr" % name] = pvr3(4, 4, fmt, pixels)
    out["v3_rgba8888_meta.pvr"] = pvr3(2, 2, 0x0808080861626772, bytes(16), meta=b"PVR\x03" + bytes(8))
    for name, kind, size in (("rgba4444", 0x10, 2), ("rgba8888", 0x12, 4), ("rgb565", 0x13, 2), ("bgra8888", 0x1A, 4)):
        out["v2_%s.pvr" % name] = pvr2(2, 2, kind | 0x10000, bytes(2 * 2 * size))
    out["v3_rgba8888.pvr.ccz"] = ccz(out["v3_rgba8888.pvr"])
    out["v2_rgba4444.pvr.ccz"] = ccz(out["v2_rgba4444.pvr"], version=1)
    out["ccz_cut.pvr.ccz"] = ccz(out["v3_rgb565.pvr"])[:-5]
    out["not_an_image"] = b"GIF89a" + bytes(20)
    return out


# ---- JPEG: one 8 x 8 block per component, DC only --------------------------------------------

def jpeg(levels):
    """A baseline JPEG of 8 x 8 pixels of one colour: levels gives each component's sample (one
    component: grey; three: YCbCr, no subsampling). Every block holds a DC coefficient alone."""
    comps = len(levels[0])
    quant = bytes([1] * 64)
    out = b"\xff\xd8"
    out += b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + quant
    sof = struct.pack(">BHHB", 8, 8, 8, comps)
    for c in range(comps):
        sof += bytes([c + 1, 0x11, 0])
    out += b"\xff\xc0" + struct.pack(">H", 2 + len(sof)) + sof
    # DC table: categories 0-11, each a code of 4 bits (code = category); AC table: EOB alone.
    dc_counts = bytes([0, 0, 0, 12] + [0] * 12)
    dc = b"\x00" + dc_counts + bytes(range(12))
    ac = b"\x10" + bytes([1] + [0] * 15) + b"\x00"
    out += b"\xff\xc4" + struct.pack(">H", 2 + len(dc) + len(ac)) + dc + ac
    sos = bytes([comps]) + b"".join(bytes([c + 1, 0x00]) for c in range(comps)) + b"\x00\x3f\x00"
    out += b"\xff\xda" + struct.pack(">H", 2 + len(sos)) + sos
    bits = ""
    for level in levels[0]:
        dc_value = (level - 128) * 8  # the DC of a flat block, quantised by 1
        category = abs(dc_value).bit_length()
        bits += format(category, "04b")
        if category:
            value = dc_value if dc_value > 0 else dc_value + (1 << category) - 1
            bits += format(value, "0%db" % category)
        bits += "0"  # EOB: the only AC code, one bit long
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xff", b"\xff\x00")
    return out + data + b"\xff\xd9"


# ---- PVR and CCZ --------------------------------------------------------------------------------

def pvr3(width, height, fmt, pixels, flags=0, meta=b""):
    return (b"PVR\x03" + struct.pack("<IQIIIIIIIII", flags, fmt, 0, 0, height, width, 1, 1, 1, 1, len(meta)) +
            meta + pixels)


def pvr2(width, height, flags, pixels):
    return struct.pack("<IIIIIIIIIII", 52, height, width, 0, flags, len(pixels), 32, 0, 0, 0, 0) + b"PVR!" + \
        struct.pack("<I", 1) + pixels


def ccz(inner, version=2):
    return b"CCZ!" + struct.pack(">HHII", 0, version, 0, len(inner)) + zlib.compress(inner)


# ---- Property lists ----------------------------------------------------------------------------

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n')


def plist(body):
    return (HEAD + body + "\n</plist>\n").encode()


def sheet(frames, metadata):
    return plist("<dict>\n<key>frames</key>\n<dict>\n" + frames + "</dict>\n<key>metadata</key>\n<dict>\n" +
                 metadata + "</dict>\n</dict>")


def particle(extra):
    keys = {"angle": "<integer>90</integer>", "angleVariance": "<integer>180</integer>",
            "blendFuncDestination": "<integer>771</integer>", "blendFuncSource": "<integer>770</integer>",
            "duration": "<real>0.2</real>", "emitterType": "<integer>0</integer>",
            "finishColorAlpha": "<integer>0</integer>", "finishColorRed": "<real>0.9</real>",
            "finishParticleSize": "<integer>4</integer>", "gravityx": "<integer>0</integer>",
            "gravityy": "<integer>-300</integer>", "maxParticles": "<integer>60</integer>",
            "particleLifespan": "<real>0.6</real>", "particleLifespanVariance": "<real>0.2</real>",
            "speed": "<integer>220</integer>", "speedVariance": "<integer>60</integer>",
            "startColorAlpha": "<integer>1</integer>", "startParticleSize": "<integer>12</integer>",
            "maxRadius": "<integer>80</integer>", "minRadius": "<integer>0</integer>",
            "rotatePerSecond": "<real>45</real>", "tangentialAcceleration": "<integer>30</integer>"}
    keys.update(extra)
    return plist("<dict>\n" + "".join("  <key>%s</key>%s\n" % kv for kv in sorted(keys.items())) + "</dict>")


def plists():
    out = {}
    frame2 = ("<key>a.png</key><dict><key>frame</key><string>{{0,0},{16,8}}</string><key>offset</key>"
              "<string>{1,-1}</string><key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{16,8}}"
              "</string><key>sourceSize</key><string>{18,10}</string></dict>\n")
    out["sheet_format2.plist"] = sheet(frame2, "<key>format</key><integer>2</integer><key>textureFileName</key>"
                                               "<string>sheet.png</string>")
    frame3 = ("<key>b.png</key><dict><key>textureRect</key><string>{{2,2},{4,4}}</string><key>spriteOffset</key>"
              "<string>{0,0}</string><key>textureRotated</key><false/><key>spriteSourceSize</key>"
              "<string>{4,4}</string><key>aliases</key><array><string>c.png</string></array></dict>\n")
    out["sheet_format3.plist"] = sheet(frame3, "<key>format</key><integer>3</integer><key>realTextureFileName</key>"
                                               "<string>sheet.pvr.ccz</string>")
    frame1 = ("<key>d.png</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
              "<key>width</key><integer>3</integer><key>height</key><integer>4</integer><key>offsetX</key>"
              "<real>0.5</real><key>offsetY</key><real>-0.5</real><key>originalWidth</key><integer>5</integer>"
              "<key>originalHeight</key><integer>6</integer></dict>\n")
    out["sheet_format1.plist"] = sheet(frame1, "<key>format</key><integer>1</integer>")
    out["sheet_bad_rect.plist"] = sheet("<key>e.png</key><dict><key>frame</key><string>{{0,0},{x}}</string></dict>",
                                        "<key>format</key><integer>2</integer>")
    out["particle_gravity.plist"] = particle({"textureFileName": "<string>fire.png</string>"})
    out["particle_radius.plist"] = particle({"emitterType": "<integer>1</integer>", "duration": "<real>-1</real>",
                                             "emissionRate": "<real>120</real>"})
    picture = gzip.compress(rgba_png())
    out["particle_embedded_image.plist"] = particle(
        {"textureFileName": "<string>embedded.png</string>",
         "textureImageData": "<string>%s</string>" % base64.b64encode(picture).decode()})
    out["particle_zlib_image.plist"] = particle(
        {"textureImageData": "<data>%s</data>" % base64.b64encode(zlib.compress(rgba_png())).decode()})
    out["values.plist"] = plist("<array><dict><key>t</key><true/><key>f</key><false/><key>d</key><date>"
                                "2014-01-01T00:00:00Z</date><key>b</key><data>AAEC</data></dict><real>1e3</real>"
                                "<integer>-7</integer><string>&lt;text&gt;</string><array/><dict/></array>")
    out["nested.plist"] = plist("<array>" * 40 + "</array>" * 40)
    out["damaged.plist"] = plist("<dict><key>frames</key><dict><key>x</key>")[:-20]
    out["not_xml.plist"] = b"frames = { a = b; };"
    return out


def write(folder, files):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write("image_decoders", images())
    write("plist", plists())
