#!/usr/bin/env python3
"""Builds the bundled food catalogue: the twelve composition files in data/,
with decimal commas, and the same twelve in data/point/, with decimal full
stops.

The foods, their product group and their Russian names come from
tools/foods.tsv; their composition comes from the USDA National Nutrient
Database for Standard Reference, Release 28 (SR28). data/README.md describes
how every column is derived; this file is the one place that does it.

    make_catalogue.py [--source DIR] [--foods FILE] [--out DIR] [--check]

The comma copy goes to --out and the full-stop copy to its subdirectory
point/: the launcher picks the copy that matches the user's decimal
separator. With --check nothing is written: both copies are built in memory
and compared with those in --out; the exit status is 1 when any differs and 77 (a skipped
test) when the SR28 files are not there. Python 3 standard library only.
"""

import argparse
import decimal
import lzma
import pathlib
import sys
from decimal import Decimal

REPO = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_SOURCE = REPO.parent / "shared" / "data" / "usda-sr28"
DEFAULT_FOODS = REPO / "tools" / "foods.tsv"
DEFAULT_OUT = REPO / "data"

SKIPPED = 77

# Group number (1 to 12) -> composition file, in loading order.
GROUP_FILES = (
    "cmilk.txt",
    "cegg.txt",
    "cmeat.txt",
    "cfish.txt",
    "cgrain.txt",
    "cnut.txt",
    "cmashrums.txt",
    "cberry.txt",
    "coil.txt",
    "cbread.txt",
    "cdrink.txt",
    "cketchup.txt",
)

MIN_FOODS, MAX_FOODS = 600, 1500
MIN_PER_GROUP = 20

# SR28 nutrient numbers used below.
WATER, PROTEIN, FAT, SATURATED, PUFA, CHOLESTEROL = "255", "203", "204", "606", "646", "601"
SUGARS, STARCH, CARBOHYDRATE, FIBRE, ASH = "269", "209", "205", "291", "207"
SODIUM, CALCIUM, POTASSIUM, MANGANESE, MAGNESIUM, PHOSPHORUS = "307", "301", "306", "315", "304", "305"
IRON, RETINOL, BETA_CAROTENE, RAE, ALPHA_TOCOPHEROL = "303", "319", "321", "320", "323"
THIAMIN, RIBOFLAVIN, NIACIN, TRYPTOPHAN, ASCORBIC_ACID, ENERGY = "404", "405", "406", "501", "401", "208"

# A food is taken only when the source has analysed all of these: without
# them its line would claim a composition that nobody measured.
REQUIRED = (WATER, PROTEIN, FAT, CARBOHYDRATE, ENERGY)

ZERO = Decimal(0)
FOUR_PLACES = Decimal("0.0001")


class CatalogueError(Exception):
    """A fault in the food list or the source; the message is for the user."""


def values(n):
    """The 28 values of one food, in column order (columns 2 to 29).

    `n` maps an SR28 nutrient number to its Decimal amount per 100 g; a
    nutrient the source has not analysed is absent and counts as 0.
    """

    def get(number):
        return n.get(number, ZERO)

    # SR28 carbohydrate is "by difference" and includes the fibre; only the
    # rest is digestible. Rounding in the source can make fibre exceed it.
    digestible = max(get(CARBOHYDRATE) - get(FIBRE), ZERO)
    # Most foods have no starch analysis; what is digestible and not sugar
    # is mostly starch, so that is the estimate.
    starch = n[STARCH] if STARCH in n else max(digestible - get(SUGARS), ZERO)
    # 60 mg of tryptophan count as 1 mg of niacin; tryptophan is in grams.
    # The source has at most three decimals, so the quotient either ends or
    # repeats a third forever: never a tie at the fifth decimal, and forty
    # digits round it exactly as the exact value would be rounded.
    with decimal.localcontext() as context:
        context.prec = 40
        niacin_equivalent = get(NIACIN) + get(TRYPTOPHAN) * 1000 / 60
    return (
        get(WATER),
        get(PROTEIN),
        get(FAT),
        get(SATURATED),  # Spare1
        get(PUFA),
        get(CHOLESTEROL),
        get(SUGARS),  # Spare2
        starch,
        digestible,
        get(FIBRE),
        ZERO,  # organic acids: the source has none
        get(ASH),  # Spare3
        get(SODIUM),
        get(CALCIUM),
        get(POTASSIUM),
        get(MANGANESE),
        get(MAGNESIUM) + get(PHOSPHORUS),  # macroelements
        get(IRON),
        get(RETINOL),
        get(BETA_CAROTENE),
        get(RAE),
        get(ALPHA_TOCOPHEROL),
        get(THIAMIN),
        get(RIBOFLAVIN),
        get(NIACIN),
        niacin_equivalent,
        get(ASCORBIC_ACID),
        get(ENERGY),
    )


# The two copies of the catalogue: decimal separator -> directory below --out.
COPIES = {",": ".", ".": "point"}


def format_value(value, separator=","):
    """The value as a composition file writes it: at most four decimals
    (halves to even), no trailing zeros, `separator` as decimal separator."""
    text = format(value.quantize(FOUR_PLACES, rounding=decimal.ROUND_HALF_EVEN), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if text == "-0":
        text = "0"
    return text.replace(".", separator)


def check_name(name, where):
    """Fails unless `name` can stand in column 0 of a composition file."""
    if not name:
        raise CatalogueError(f"{where}: the name is empty")
    if any(ord(c) < 32 or ord(c) == 127 for c in name):
        raise CatalogueError(f"{where}: the name {name!r} holds a tab or another control character")
    if name != name.strip():
        raise CatalogueError(f"{where}: the name {name!r} begins or ends with a blank")
    try:
        name.encode("cp1251")
    except UnicodeEncodeError as error:
        bad = name[error.start : error.end]
        raise CatalogueError(
            f"{where}: the name {name!r} holds {bad!r}, which Windows-1251 cannot write"
        ) from None


def read_foods(path):
    """The food list: (place, NDB number, group, name) in file order, where
    place is "file:line" for messages.

    One food a line, three tab-separated fields; blank lines and lines
    beginning with '#' are comments. Names must be unique in more than
    letter case across the whole catalogue: the program counts every slot
    whose name matches a chosen row, so a repeated name would count twice.
    """
    foods = []
    seen_names = {}
    seen_numbers = {}
    with open(path, encoding="utf-8", newline="") as lines:
        for number, line in enumerate(lines, start=1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            fields = line.split("\t")
            if len(fields) != 3:
                raise CatalogueError(f"{where}: expected 3 tab-separated fields, found {len(fields)}")
            ndb, group_text, name = fields
            if len(ndb) != 5 or not ndb.isdigit():
                raise CatalogueError(f"{where}: {ndb!r} is not a five-digit NDB number")
            if not group_text.isdigit() or not 1 <= int(group_text) <= len(GROUP_FILES):
                raise CatalogueError(f"{where}: {group_text!r} is not a group from 1 to 12")
            check_name(name, where)
            key = name.casefold()
            if key in seen_names:
                raise CatalogueError(
                    f"{where}: the name {name!r} repeats line {seen_names[key]} "
                    "(names must differ in more than letter case)"
                )
            seen_names[key] = number
            if ndb in seen_numbers:
                raise CatalogueError(f"{where}: food {ndb} repeats line {seen_numbers[ndb]}")
            seen_numbers[ndb] = number
            foods.append((where, ndb, int(group_text), name))
    return foods


def check_counts(foods):
    if not MIN_FOODS <= len(foods) <= MAX_FOODS:
        raise CatalogueError(f"{len(foods)} foods; the catalogue holds {MIN_FOODS} to {MAX_FOODS}")
    for group, file in enumerate(GROUP_FILES, start=1):
        count = sum(1 for food in foods if food[2] == group)
        if count < MIN_PER_GROUP:
            raise CatalogueError(f"group {group} ({file}) has {count} foods, fewer than {MIN_PER_GROUP}")


def sr28_fields(line):
    """The fields of one SR28 line: '^'-separated, text between '~'."""
    return [field.strip("~") for field in line.rstrip("\r\n").split("^")]


def read_nutrients(source, wanted):
    """SR28 amounts of the `wanted` foods: NDB number -> {nutrient: Decimal}."""
    nutrients = {ndb: {} for ndb in wanted}
    # The release files are Latin-1 text (a few descriptions hold 8-bit bytes).
    with lzma.open(source / "NUT_DATA.txt.xz", "rt", encoding="latin-1", newline="") as lines:
        for line in lines:
            ndb, number, amount = sr28_fields(line)[:3]
            if ndb in nutrients and amount != "":
                nutrients[ndb][number] = Decimal(amount)
    return nutrients


def read_descriptions(source):
    with open(source / "FOOD_DES.txt", encoding="latin-1", newline="") as lines:
        return {fields[0]: fields[2] for fields in map(sr28_fields, lines)}


def build(source, foods):
    """The lines of the twelve files for `foods` (as read_foods gives them):
    file name -> one list of 30 columns a food, the values as Decimals.
    Groups without foods have no lines."""
    descriptions = read_descriptions(source)
    nutrients = read_nutrients(source, {food[1] for food in foods})
    lines = {file: [] for file in GROUP_FILES}
    for where, ndb, group, name in foods:
        if ndb not in descriptions:
            raise CatalogueError(f"{where}: food {ndb} is not in the source")
        missing = [n for n in REQUIRED if n not in nutrients[ndb]]
        if missing:
            raise CatalogueError(
                f"{where}: food {ndb} ({descriptions[ndb]}) lacks nutrients {', '.join(missing)}"
            )
        lines[GROUP_FILES[group - 1]].append([name, ndb, *values(nutrients[ndb])])
    return lines


def render(lines, separator):
    """The twelve files as build() gives their lines: file name -> bytes,
    exactly as they are written, with `separator` as decimal separator."""

    def text(line):
        name, ndb, *numbers = line
        return "\t".join([name, ndb] + [format_value(v, separator) for v in numbers]) + "\r\n"

    return {file: "".join(map(text, file_lines)).encode("cp1251") for file, file_lines in lines.items()}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", type=pathlib.Path, default=DEFAULT_SOURCE, help="SR28 directory")
    parser.add_argument("--foods", type=pathlib.Path, default=DEFAULT_FOODS, help="food list")
    parser.add_argument("--out", type=pathlib.Path, default=DEFAULT_OUT, help="catalogue directory")
    parser.add_argument("--check", action="store_true", help="compare with --out, write nothing")
    args = parser.parse_args(argv)

    if not (args.source / "NUT_DATA.txt.xz").is_file():
        print(f"make_catalogue: no SR28 files in {args.source}", file=sys.stderr)
        return SKIPPED if args.check else 1
    try:
        foods = read_foods(args.foods)
        check_counts(foods)
        lines = build(args.source, foods)
    except CatalogueError as error:
        print(f"make_catalogue: {error}", file=sys.stderr)
        return 1
    copies = {args.out / directory: render(lines, separator) for separator, directory in COPIES.items()}

    if args.check:
        stale = [out / f for out, files in copies.items() for f, data in files.items() if not _same(out / f, data)]
        for path in stale:
            print(f"make_catalogue: {path} differs from what the generator makes", file=sys.stderr)
        if stale:
            print("make_catalogue: run tools/make_catalogue.py and commit data/", file=sys.stderr)
        return 1 if stale else 0

    for out, files in copies.items():
        out.mkdir(parents=True, exist_ok=True)
        for file, data in files.items():
            (out / file).write_bytes(data)
    return 0


def _same(path, data):
    return path.is_file() and path.read_bytes() == data


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
