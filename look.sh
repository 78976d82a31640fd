#!/bin/bash
n=$1; export DISPLAY=:$n
w=$(xdotool search --name '^Varnel Kodrax$' | head -1)
echo "win=$w"; xwininfo -id $w | grep -E 'Absolute|Width|Height|Map State'
xprop -id $w _NET_FRAME_EXTENTS _NET_WM_STATE | tr '\n' ' '; echo; xprop -root _NET_ACTIVE_WINDOW
