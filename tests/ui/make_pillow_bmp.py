"""Writes an 8-bit palette BMP with Pillow, as a fixture made by another program than ours.

The picture is 7 by 3 pixels: a red top row, a green middle row, a blue bottom row whose last
pixel is white. Usage: make_pillow_bmp.py OUTPUT.bmp
"""
import sys

from PIL import Image

image = Image.new("RGB", (7, 3))
for x in range(7):
    image.putpixel((x, 0), (255, 0, 0))
    image.putpixel((x, 1), (0, 255, 0))
    image.putpixel((x, 2), (0, 0, 255))
image.putpixel((6, 2), (255, 255, 255))
image.quantize(colors=4).save(sys.argv[1], format="BMP")
