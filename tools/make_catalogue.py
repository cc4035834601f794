#!/usr/bin/env python3
"""Builds the bundled food catalogue: the twelve composition files and the
portion file in data/, with decimal commas, and the same thirteen in
data/point/, with decimal full stops.

The foods, their product group and their Russian names come from
tools/foods.tsv; their composition and their household measures come from
the USDA National Nutrient Database for Standard Reference, Release 28
(SR28); the Russian names of the measures come from tools/measures.tsv.
data/README.md describes how every column is derived; this file is the one
place that does it.

    make_catalogue.py [--source DIR] [--foods FILE] [--measures FILE] [--out DIR] [--check]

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
DEFAULT_MEASURES = REPO / "tools" / "measures.tsv"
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

# The household measures of the foods, beside the composition files.
PORTION_FILE = "portions.txt"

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


def table_lines(path, columns):
    """The lines of one of the tools' UTF-8 tables: (line number, place,
    fields) in file order, where place is "file:line" for messages and fields
    are the `columns` tab-separated fields. Blank lines and lines beginning
    with '#' are comments."""
    with open(path, encoding="utf-8", newline="") as lines:
        for number, line in enumerate(lines, start=1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            fields = line.split("\t")
            if len(fields) != columns:
                raise CatalogueError(f"{where}: expected {columns} tab-separated fields, found {len(fields)}")
            yield number, where, fields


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
    for number, where, (ndb, group_text, name) in table_lines(path, 3):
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


# Household measures whose unit, the words before the first comma or
# bracket, is of no use to someone who counts in grams and Russian kitchen
# measures: imperial weights and volumes, the American label serving, and
# grams themselves, which the amount cell takes as they are. A unit that
# begins with one of these ("oz 1 serving", "pint as purchased") is that unit.
LEFT_OUT_UNITS = ("oz", "lb", "fl oz", "cubic inch", "quart", "pint", "nlea serving", "g", "grams")

# A measure of the food list's foods, in the measure table: any food, or one
# food by its Russian name.
ANY_FOOD = "*"


def measure_unit(description):
    """The unit of an SR28 measure: the words before its first comma or
    bracket, in lower case, single-spaced."""
    head = description.split(",", 1)[0].split("(", 1)[0]
    return " ".join(head.lower().split())


def left_out(description):
    """Whether the measure's unit is one of LEFT_OUT_UNITS."""
    unit = measure_unit(description)
    return any(unit == left or unit.startswith(left + " ") for left in LEFT_OUT_UNITS)


def read_measures(path):
    """The measure table: {(food, amount, description): Russian}, where food
    is ANY_FOOD or a Russian food name, amount a Decimal and description the
    SR28 Msre_Desc exactly as the release writes it.

    One translation a line, four tab-separated fields; blank lines and lines
    beginning with '#' are comments.
    """
    measures = {}
    seen = {}
    for number, where, (food, amount_text, description, russian) in table_lines(path, 4):
        try:
            amount = Decimal(amount_text)
        except decimal.InvalidOperation:
            amount = None
        if amount is None or not amount.is_finite() or amount <= 0:
            raise CatalogueError(f"{where}: {amount_text!r} is not an amount above 0")
        if not description or description != description.strip():
            raise CatalogueError(f"{where}: the measure {description!r} is empty or begins or ends with a blank")
        check_name(russian, where)
        key = (food, amount, description)
        if key in seen:
            raise CatalogueError(f"{where}: {amount_text} {description!r} for {food} repeats line {seen[key]}")
        seen[key] = number
        measures[key] = russian
    return measures


def read_weights(source, wanted):
    """The SR28 household measures of the `wanted` foods: NDB number -> list
    of (amount, description, grams), amounts and grams as Decimals, in the
    release's order (Seq)."""
    weights = {ndb: [] for ndb in wanted}
    with open(source / "WEIGHT.txt", encoding="latin-1", newline="") as lines:
        for line in lines:
            ndb, seq, amount, description, grams = sr28_fields(line)[:5]
            if ndb in weights:
                weights[ndb].append((int(seq), Decimal(amount), description, Decimal(grams)))
    return {ndb: [row[1:] for row in sorted(rows)] for ndb, rows in weights.items()}


def build_portions(foods, weights, measures):
    """The lines of the portion file for `foods` (as read_foods gives them),
    in catalogue order: (name, Russian measure, grams) for each measure kept.

    Gives the lines, the keys of `measures` that were used, and how many
    measures were left out. A measure kept without a translation, or one that
    weighs nothing, fails; a measure that repeats another of the same food in
    Russian and in grams is given once.
    """
    lines = []
    used = set()
    dropped = 0
    missing = []
    for group in range(1, len(GROUP_FILES) + 1):
        for where, ndb, food_group, name in foods:
            if food_group != group:
                continue
            shown = set()
            for amount, description, grams in weights.get(ndb, ()):
                if left_out(description):
                    dropped += 1
                    continue
                # The food's own translation first, then the one for any food.
                keys = ((name, amount, description), (ANY_FOOD, amount, description))
                key = next((k for k in keys if k in measures), None)
                if key is None:
                    missing.append(f"{where}: {name}: {format(amount, 'f')}\t{description}")
                    continue
                if grams <= 0:
                    raise CatalogueError(f"{where}: the measure {description!r} of food {ndb} weighs {grams} g")
                used.add(key)
                line = (name, measures[key], grams)
                if (line[1], grams) not in shown:
                    shown.add((line[1], grams))
                    lines.append(line)
    if missing:
        raise CatalogueError("measures without a Russian name in the measure table:\n  " + "\n  ".join(missing))
    return lines, used, dropped


def check_all_used(path, measures, used):
    """Fails unless every translation of the measure table at `path` is one
    that some food shows: the table holds nothing that nobody has read in its
    place."""
    unused = sorted(set(measures) - used, key=lambda key: (key[2].lower(), key[1], key[0]))
    if unused:
        raise CatalogueError(
            f"{path}: translations that no food uses:\n  "
            + "\n  ".join(f"{food}\t{format(amount, 'f')}\t{measure}" for food, amount, measure in unused)
        )


def render_portions(lines, separator):
    """The portion file as build_portions gives its lines, exactly as it is
    written, with `separator` as decimal separator."""
    text = "".join(f"{name}\t{measure}\t{format_value(grams, separator)}\r\n" for name, measure, grams in lines)
    return text.encode("cp1251")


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
    parser.add_argument("--measures", type=pathlib.Path, default=DEFAULT_MEASURES, help="measure table")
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
        measures = read_measures(args.measures)
        weights = read_weights(args.source, {food[1] for food in foods})
        portions, used, dropped = build_portions(foods, weights, measures)
        check_all_used(args.measures, measures, used)
    except CatalogueError as error:
        print(f"make_catalogue: {error}", file=sys.stderr)
        return 1
    copies = {
        args.out / directory: {**render(lines, separator), PORTION_FILE: render_portions(portions, separator)}
        for separator, directory in COPIES.items()
    }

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
    print(
        f"make_catalogue: {len(portions)} measures of {len({line[0] for line in portions})} foods kept, "
        f"{dropped} left out"
    )
    return 0


def _same(path, data):
    return path.is_file() and path.read_bytes() == data


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
