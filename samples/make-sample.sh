#!/usr/bin/env bash
# Makes samples/letter.tif, the bundled two-page sample fax: a short
# business letter set with pbmtext and coded by efix as 1728-pixel-wide
# Group 3 pages (page 1 fine, page 2 standard resolution), joined with tiffcp.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/page1.txt" <<'TEXT'
NORTHWIND FASTENERS LTD.          Unit 4, Quarry Lane, Millbrook
Tel 01632 960 118                 Fax 01632 960 119

FACSIMILE                                      Page 1 of 2

To:    Ms. Helen Marsh, Purchasing, Brightwater Marine
From:  Daniel Okafor, Sales Office
Date:  14 March
Re:    Your enquiry about stainless deck fittings

Dear Ms. Marsh,

Thank you for your enquiry of last Tuesday. We are pleased
to quote for the stainless steel fittings listed below.
All items are grade A4 and are held in stock at Millbrook.

  Item   Description                   Qty     Unit price
  ----   ---------------------------   ----    ----------
  D-12   Deck eye, 8 mm                 200        1.85
  D-20   Cleat, 150 mm                  120        4.40
  H-07   Hinge, flat, 38 x 38 mm        300        0.95
  S-31   Self-tapping screw, M5 x 20   5000        0.04

Prices are net of VAT and include delivery to your yard.
This quotation is valid for sixty days.
TEXT

cat >"$work/page2.txt" <<'TEXT'
NORTHWIND FASTENERS LTD.                       Page 2 of 2

Delivery can be made within ten working days of your
order. Part deliveries are possible if you need the deck
eyes first; please say so on your order.

Our account terms are thirty days from the date of the
invoice. For a first order we ask for a bank reference.

If you would like samples of the cleats or the hinges,
we will gladly send two of each free of charge.

We look forward to hearing from you.

Yours sincerely,

Daniel Okafor
Sales Office
TEXT

# Fixed-pitch text, coded at twice its size from half an inch in on an A4
# page (1728 pixels wide at 204 dpi); efix needs PBM widths in whole bytes.
pbmtext -builtin fixed -width 776 <"$work/page1.txt" >"$work/page1.pbm"
pbmtext -builtin fixed -width 776 <"$work/page2.txt" >"$work/page2.pbm"
efix -i pbm -o tiffg3 -R 102x98 -r 204x196 -p 215x297mm -d 0.6,0.5 \
  -n "$work/page1.tif" "$work/page1.pbm" 2>/dev/null
efix -i pbm -o tiffg3 -R 102x98 -r 204x98 -p 215x297mm -d 0.6,0.5 \
  -n "$work/page2.tif" "$work/page2.pbm" 2>/dev/null
tiffcp -c g3 "$work/page1.tif" "$work/page2.tif" "$here/letter.tif"
echo "wrote $here/letter.tif"
