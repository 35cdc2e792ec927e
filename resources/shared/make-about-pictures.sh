#!/bin/sh
# Draws the about window's two pictures (565 x 377 JPEGs) with ImageMagick: the title
# banner (the program's name beside an answer-sheet motif) and the plain background.
# Run from this folder; the results are checked in.
set -eu
font=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc

# An answer sheet: frame lines near the margins and rows of option boxes, some filled.
sheet="fill white stroke #404040 stroke-width 2 rectangle 40,30 230,340
stroke black stroke-width 4 line 52,44 218,44 line 52,326 218,326
line 50,46 50,324 line 220,46 220,324 stroke-width 1"
y=70
for row in 0 1 2 3 4 5 6 7 8 9; do
    x=62
    for col in 0 1 2 3; do
        if [ $(((row * 7 + col * 3) % 4)) -eq 0 ]; then fill=black; else fill=white; fi
        sheet="$sheet
fill $fill rectangle $x,$y $((x + 22)),$((y + 10))"
        x=$((x + 34))
    done
    y=$((y + 24))
done

convert -size 565x377 gradient:'#A8C8A8-#5F875F' -draw "$sheet" \
    -stroke none -fill '#1F3F1F' -font "$font" -pointsize 50 -annotate +258+232 'Qelvo答题卡' \
    -fill '#F4F8F0' -pointsize 30 -annotate +262+290 '选择题答题卡阅卷' \
    -quality 90 about-banner.jpg

convert -size 565x377 gradient:'#80A080-#6C8C6C' -quality 85 about-background.jpg
