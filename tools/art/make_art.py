#!/usr/bin/env python3
"""Writes every SVG file of Brevant's art into assets/art/.

Run it after changing a picture here, then look at the result with brevant-artsheet.
Only the standard library is needed.
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

import chooser  # noqa: E402
import dial  # noqa: E402
import settings  # noqa: E402
import icons  # noqa: E402
import small  # noqa: E402
from svg import document, write  # noqa: E402

ART = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art"


def condition():
    return document((-50, -50, 100, 100), icons.defs(), icons.groups())


FILES = {
    "background.svg": dial.background,
    "ghiera.svg": dial.ghiera,
    "lO.svg": dial.hour_hand,
    "lM.svg": dial.minute_hand,
    "lS.svg": dial.second_hand,
    "meteoWindow.svg": dial.meteo_window,
    "daySett.svg": dial.day_sett,
    "lancetta.svg": dial.lancetta,
    "dayMC.svg": dial.day_mc,
    "condition.svg": condition,
    "termometro.svg": small.termometro,
    "mercurio.svg": small.mercurio,
    "drop.svg": small.drop,
    "dropOutline.svg": small.drop_outline,
    "shareTool.svg": small.share_tool,
    "loadingThin.svg": small.loading_thin,
    "refreshEL.svg": small.refresh_arrow,
    "bgInit.svg": small.bg_init,
    "logo.svg": small.logo,
    "chooserControls.svg": chooser.controls,
    "favStar.svg": chooser.star,
    "cityField.svg": chooser.field,
    "radio.svg": settings.radio,
    "check.svg": settings.check,
    "unitState.svg": settings.unit_state,
    "chevron.svg": settings.chevron,
}
FILES.update({f"loadingC{i}.svg": (lambda i=i: small.spinner_ring(i)) for i in range(4)})


def main():
    ART.mkdir(parents=True, exist_ok=True)
    for name, make in FILES.items():
        write(ART, name, make())
    print(f"wrote {len(FILES)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
