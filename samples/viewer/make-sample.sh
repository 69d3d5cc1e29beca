#!/usr/bin/env bash
# Draws the viewer's sample picture, a synthetic X-ray-like chest image, with ImageMagick.
# Run it again only to change the picture; sample.jpg is kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 1024x800 radial-gradient:'gray30-gray5' \
  \( -size 1024x800 xc:black -fill gray70 \
     -draw "ellipse 370,420 150,290 0,360" -draw "ellipse 654,420 150,290 0,360" \
     -fill gray20 -draw "ellipse 370,430 115,250 0,360" -draw "ellipse 654,430 115,250 0,360" \
     -fill gray85 -draw "roundrectangle 492,60 532,780 16,16" \
     -stroke gray75 -strokewidth 14 -fill none \
     -draw "path 'M 512,180 C 400,150 260,190 230,260'" -draw "path 'M 512,180 C 624,150 764,190 794,260'" \
     -draw "path 'M 512,260 C 400,230 250,270 222,350'" -draw "path 'M 512,260 C 624,230 774,270 802,350'" \
     -draw "path 'M 512,340 C 400,310 250,350 226,440'" -draw "path 'M 512,340 C 624,310 774,350 798,440'" \
     -draw "path 'M 512,420 C 400,390 260,430 240,520'" -draw "path 'M 512,420 C 624,390 764,430 784,520'" \
     -draw "path 'M 512,500 C 410,470 280,510 264,590'" -draw "path 'M 512,500 C 614,470 744,510 760,590'" \
     -blur 0x9 \) -compose screen -composite \
  -attenuate 0.25 +noise Gaussian -colorspace Gray \
  -font DejaVu-Sans -fill white -stroke none -pointsize 28 -annotate +40+60 'V' \
  -quality 90 sample.jpg
