"""Tests of the catalogue generator on small hand-made inputs."""

import lzma
import pathlib
import tempfile
import unittest
from decimal import Decimal

import make_catalogue as mc


def nutrients(**amounts):
    """{SR28 number: Decimal} from keyword names such as n205="12.5"."""
    return {name[1:]: Decimal(text) for name, text in amounts.items()}


class FormatValueTest(unittest.TestCase):
    def test_table(self):
        cases = [
            ("0", "0"),
            ("0.000", "0"),
            ("100", "100"),
            ("1E+2", "100"),
            ("38758", "38758"),  # no digit grouping
            ("3.25", "3,25"),
            ("2.50000", "2,5"),
            ("0.0001", "0,0001"),
            ("0.00004", "0"),
            ("0.00006", "0,0001"),
            ("1.00005", "1"),  # a half goes to the even neighbour
            ("1.00015", "1,0002"),
            ("1.000150001", "1,0002"),
            ("16.66666666666666666666", "16,6667"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(mc.format_value(Decimal(text)), expected)
                self.assertEqual(mc.format_value(Decimal(text), "."), expected.replace(",", "."))


class ValuesTest(unittest.TestCase):
    def column(self, n, name):
        """The value of field `name` for nutrients `n` (columns 2 to 29)."""
        return mc.values(n)[FIELDS.index(name)]

    def test_every_column_from_its_nutrient(self):
        n = nutrients(
            n255="1", n203="2", n204="3", n606="4", n646="5", n601="6", n269="7", n209="8",
            n205="30", n291="10", n207="13", n307="14", n301="15", n306="16", n315="17",
            n304="18", n305="0.5", n303="19", n319="20", n321="21", n320="22", n323="23",
            n404="24", n405="25", n406="26", n501="0.6", n401="28", n208="29",
        )
        expected = [
            "1", "2", "3", "4", "5", "6", "7", "8", "20", "10", "0", "13", "14", "15", "16",
            "17", "18.5", "19", "20", "21", "22", "23", "24", "25", "26", "36", "28", "29",
        ]
        self.assertEqual(mc.values(n), tuple(Decimal(e) for e in expected))

    def test_missing_nutrients_are_zero(self):
        self.assertEqual(mc.values({}), (Decimal(0),) * 28)

    def test_digestible_carbohydrates(self):
        cases = [
            ({"n205": "12.5", "n291": "2.25"}, "10.25"),
            ({"n205": "12.5"}, "12.5"),
            ({"n205": "1.0", "n291": "1.5"}, "0"),  # fibre rounded above the total
            ({"n291": "3"}, "0"),
        ]
        for amounts, expected in cases:
            with self.subTest(amounts=amounts):
                digestible = self.column(nutrients(**amounts), "DigestibleCarbs")
                self.assertEqual(digestible, Decimal(expected))

    def test_starch(self):
        cases = [
            ({"n209": "4", "n205": "50", "n269": "1"}, "4"),  # analysed: taken as it is
            ({"n209": "0", "n205": "50"}, "0"),
            ({"n205": "50", "n291": "5", "n269": "15"}, "30"),  # estimated
            ({"n205": "50", "n291": "5"}, "45"),
            ({"n205": "10", "n291": "2", "n269": "9.5"}, "0"),
        ]
        for amounts, expected in cases:
            with self.subTest(amounts=amounts):
                self.assertEqual(self.column(nutrients(**amounts), "Starch"), Decimal(expected))

    def test_niacin_equivalent(self):
        n = nutrients(n406="0.089", n501="0.075")  # 75 mg of tryptophan
        self.assertEqual(mc.format_value(self.column(n, "NiacinEquivalent")), "1,339")
        n = nutrients(n501="0.001")
        self.assertEqual(mc.format_value(self.column(n, "NiacinEquivalent")), "0,0167")


FIELDS = [
    "Water", "Protein", "Fat", "Spare1", "Pufa", "Cholesterol", "Spare2", "Starch",
    "DigestibleCarbs", "Fibre", "OrganicAcids", "Spare3", "Sodium", "Calcium", "Potassium",
    "Manganese", "Macroelements", "Iron", "Retinol", "BetaCarotene", "RetinolEquivalent",
    "TocopherolEquivalent", "Thiamine", "Riboflavin", "Niacin", "NiacinEquivalent",
    "AscorbicAcid", "Energy",
]


def read_table(reader, text):
    """What `reader` makes of a table file holding `text`."""
    with tempfile.TemporaryDirectory() as directory:
        path = pathlib.Path(directory) / "table.tsv"
        path.write_bytes(text.encode("utf-8"))
        return reader(path)


class FoodListTest(unittest.TestCase):
    def read(self, text):
        return read_table(mc.read_foods, text)

    def test_comments_blank_lines_and_order(self):
        foods = self.read("# header\n\n09003\t8\tЯблоки\r\n01211\t1\tМолоко 3,2%\n")
        self.assertEqual([f[1:] for f in foods], [("09003", 8, "Яблоки"), ("01211", 1, "Молоко 3,2%")])

    def test_rejected_lines(self):
        cases = [
            ("01211\t1\tМолоко\n01212\t1\tМОЛОКО\n", "repeats line 1"),
            ("01211\t1\tМолоко\n01211\t1\tКефир\n", "food 01211 repeats line 1"),
            ("01211\t1\tМолоко \n", "begins or ends with a blank"),
            ("01211\t1\t Молоко\n", "begins or ends with a blank"),
            ("01211\t1\t\n", "the name is empty"),
            ("01211\t1\tМолоко\x0b\n", "control character"),
            ("01211\t1\tМолоко\tкоровье\n", "expected 3 tab-separated fields, found 4"),
            ("01211\t1\n", "expected 3 tab-separated fields, found 2"),
            ("01211\t1\tMilch ö\n", "Windows-1251 cannot write"),
            ("01211\t1\tМолоко ½\n", "Windows-1251 cannot write"),
            ("1211\t1\tМолоко\n", "five-digit"),
            ("01211\t13\tМолоко\n", "group from 1 to 12"),
            ("01211\t0\tМолоко\n", "group from 1 to 12"),
            ("01211\tмолоко\tМолоко\n", "group from 1 to 12"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(mc.CatalogueError, message):
                    self.read(text)

    def test_counts(self):
        def foods(*per_group):
            return [("", "", group, "") for group, n in enumerate(per_group, start=1) for _ in range(n)]

        mc.check_counts(foods(*[50] * 12))
        mc.check_counts(foods(*[20] * 11, 1280))
        with self.assertRaisesRegex(mc.CatalogueError, r"group 7 \(cmashrums.txt\) has 19 foods"):
            mc.check_counts(foods(*[60] * 6, 19, *[60] * 5))
        with self.assertRaisesRegex(mc.CatalogueError, "599 foods; the catalogue holds 600 to 1500"):
            mc.check_counts(foods(*[50] * 11, 49))
        with self.assertRaisesRegex(mc.CatalogueError, "1501 foods; the catalogue holds 600 to 1500"):
            mc.check_counts(foods(*[125] * 11, 126))


class BuildTest(unittest.TestCase):
    """The whole path on a two-food source written in the release format."""

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.source = pathlib.Path(self.directory.name)
        (self.source / "FOOD_DES.txt").write_bytes(
            b"~01211~^~0100~^~Milk, whole~^~MILK~^^^~Y~^^0^^6.38^4.27^8.79^3.87\r\n"
            b"~19296~^~1900~^~Honey~^~HONEY~^^^~Y~^^0^^6.25^4.00^8.80^4.00\r\n"
        )
        rows = [
            ("01211", "255", "88.13"), ("01211", "203", "3.15"), ("01211", "204", "3.27"),
            ("01211", "205", "4.78"), ("01211", "208", "61"), ("01211", "401", ""),
            ("19296", "255", "17.10"), ("19296", "203", "0.30"), ("19296", "204", "0.00"),
            ("19296", "205", "82.40"), ("19296", "291", "0.2"), ("19296", "269", "82.12"),
            ("19296", "208", "304"), ("19296", "307", "4"),
        ]
        with lzma.open(self.source / "NUT_DATA.txt.xz", "wb") as data:
            for ndb, number, amount in rows:
                data.write(f"~{ndb}~^~{number}~^{amount}^1^^~1~^^^^^^^^^^^^\r\n".encode())

    def tearDown(self):
        self.directory.cleanup()

    def test_files_byte_for_byte(self):
        lines = mc.build(self.source, [("x:1", "01211", 1, "Молоко 3,2%"), ("x:2", "19296", 10, "Мёд")])
        milk = ["Молоко 3,2%", "01211", "88,13", "3,15", "3,27"] + ["0"] * 4 + ["4,78", "4,78"] + ["0"] * 18 + ["61"]
        honey = (
            ["Мёд", "19296", "17,1", "0,3", "0", "0", "0", "0", "82,12", "0,08", "82,2", "0,2", "0", "0", "4"]
            + ["0"] * 14
            + ["304"]
        )
        self.assertEqual(len(milk), 30)
        for separator in (",", "."):
            with self.subTest(separator=separator):
                files = mc.render(lines, separator)
                self.assertEqual(list(files), list(mc.GROUP_FILES))

                def line(columns):
                    # The name keeps its comma; only the numbers change.
                    numbers = [c.replace(",", separator) for c in columns[2:]]
                    return ("\t".join(columns[:2] + numbers) + "\r\n").encode("cp1251")

                self.assertEqual(files["cmilk.txt"], line(milk))
                self.assertEqual(files["cbread.txt"], line(honey))
                self.assertEqual(files["cegg.txt"], b"")

    def test_a_food_without_its_main_values_fails(self):
        with lzma.open(self.source / "NUT_DATA.txt.xz", "wb") as data:
            for number in ("255", "204", "205", "208"):  # no protein
                data.write(f"~19296~^~{number}~^1^1^^~1~^^^^^^^^^^^^\r\n".encode())
        with self.assertRaisesRegex(mc.CatalogueError, r"x:7: food 19296 \(Honey\) lacks nutrients 203"):
            mc.build(self.source, [("x:7", "19296", 10, "Мёд")])

    def test_a_food_missing_from_the_source_fails(self):
        with self.assertRaisesRegex(mc.CatalogueError, "x:3: food 99999 is not in the source"):
            mc.build(self.source, [("x:3", "99999", 1, "Нечто")])


class LeftOutTest(unittest.TestCase):
    def test_the_unit_decides(self):
        left_out = [
            "oz", "oz, boneless", "oz (49 kernels)", "oz 1 serving", "oz crumbled", "fl oz",
            "fl oz (approximate weight, 1 serving)", "lb", "lb (with shell), yield after shell removed",
            "cubic inch", "cubic inch, boneless", "quart", "pint as purchased, yields", "NLEA serving",
            "NLEA Serving", "g", "grams 1 serving",
        ]
        kept = [
            "cup (8 fl oz)", "cup (1 NLEA serving)", "serving 8 fl oz", "slice (1 oz)", "glass (3.5 fl oz)",
            "can or bottle (12 fl oz)", "gumdrops", "large", "tbsp", "ml", "liter", "pat (1\" sq, 1/3\" high)",
        ]
        for description in left_out:
            with self.subTest(description=description):
                self.assertTrue(mc.left_out(description))
        for description in kept:
            with self.subTest(description=description):
                self.assertFalse(mc.left_out(description))


class MeasureTableTest(unittest.TestCase):
    def read(self, text):
        return read_table(mc.read_measures, text)

    def test_keys_and_comments(self):
        table = self.read("# header\n\n*\t.5\tcup\t1/2 стакана (120 мл)\r\nЯйцо куриное\t1\tlarge\t1 шт., крупное\n")
        self.assertEqual(
            table,
            {
                ("*", Decimal("0.5"), "cup"): "1/2 стакана (120 мл)",
                ("Яйцо куриное", Decimal(1), "large"): "1 шт., крупное",
            },
        )

    def test_rejected_lines(self):
        cases = [
            ("*\t1\tcup\n", "expected 4 tab-separated fields, found 3"),
            ("*\t1\tcup\t1 стакан\tлишнее\n", "expected 4 tab-separated fields, found 5"),
            ("*\tone\tcup\t1 стакан\n", "'one' is not an amount above 0"),
            ("*\t0\tcup\t1 стакан\n", "'0' is not an amount above 0"),
            ("*\tNaN\tcup\t1 стакан\n", "'NaN' is not an amount above 0"),
            ("*\t1\t cup\t1 стакан\n", "empty or begins or ends with a blank"),
            ("*\t1\t\t1 стакан\n", "empty or begins or ends with a blank"),
            ("*\t1\tcup\t\n", "the name is empty"),
            ("*\t1\tcup\t½ стакана\n", "Windows-1251 cannot write"),
            ("*\t1\tcup\t1 стакан\n*\t1.0\tcup\t1 стакан\n", "repeats line 1"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(mc.CatalogueError, message):
                    self.read(text)


class PortionsTest(unittest.TestCase):
    """The portion file from WEIGHT.txt rows as the release writes them."""

    # NDB_No^Seq^Amount^Msre_Desc^Gm_Wgt^Num_Data_Pts^Std_Dev, LF line ends,
    # no ~ delimiters; the egg's rows out of Seq order.
    WEIGHT = (
        "01123^3^1^medium^44^^\n"
        "01123^1^1^large^50^^\n"
        "01123^2^1^oz^28.35^^\n"
        "01123^4^1^cup (4.86 large eggs)^243^^\n"
        "01123^5^1^cup (4.86 large eggs)^243^^\n"
        "15149^1^4^large^28^^\n"
        "15149^2^3^oz^85^^\n"
        "18069^1^1^slice^29^^\n"
        "18069^2^1^slice^25^^\n"
        "18069^3^1^slice, thin^12.0^^\n"
        "09003^1^1^NLEA serving^242^^\n"
        "09003^2^1^lb^454^^\n"
        "99999^1^1^cup^100^^\n"
    )
    # In list order; the catalogue's order is by group.
    FOODS = [
        ("f:3", "18069", 5, "Хлеб белый"),
        ("f:1", "01123", 2, "Яйцо куриное"),
        ("f:2", "15149", 4, "Креветки"),
        ("f:4", "09003", 8, "Яблоки"),
        ("f:5", "19296", 10, "Мёд"),
    ]
    MEASURES = {
        ("Яйцо куриное", Decimal(1), "large"): "1 шт., крупное",
        ("Яйцо куриное", Decimal(1), "medium"): "1 шт., среднее",
        ("*", Decimal(1), "cup (4.86 large eggs)"): "1 стакан (240 мл, около 5 крупных яиц)",
        ("*", Decimal(4), "large"): "4 шт.",
        ("Креветки", Decimal(4), "large"): "4 шт., крупные",
        ("*", Decimal(1), "slice"): "1 ломтик",
        ("*", Decimal(1), "slice, thin"): "1 ломтик, тонкий",
    }

    def weights(self, text=WEIGHT):
        with tempfile.TemporaryDirectory() as directory:
            source = pathlib.Path(directory)
            (source / "WEIGHT.txt").write_bytes(text.encode("latin-1"))
            return mc.read_weights(source, {food[1] for food in self.FOODS})

    def test_measures_in_catalogue_and_release_order(self):
        lines, used, dropped = mc.build_portions(self.FOODS, self.weights(), self.MEASURES)
        self.assertEqual(
            lines,
            [
                # Seq order; oz left out; the second, identical cup given once.
                ("Яйцо куриное", "1 шт., крупное", Decimal(50)),
                ("Яйцо куриное", "1 шт., среднее", Decimal(44)),
                ("Яйцо куриное", "1 стакан (240 мл, около 5 крупных яиц)", Decimal(243)),
                # The food's own translation over the one for any food; the
                # release's amount stays: four pieces, 28 g.
                ("Креветки", "4 шт., крупные", Decimal(28)),
                # Two slices of different weight are both the release's.
                ("Хлеб белый", "1 ломтик", Decimal(29)),
                ("Хлеб белый", "1 ломтик", Decimal(25)),
                ("Хлеб белый", "1 ломтик, тонкий", Decimal("12.0")),
                # The apples' measures are all left out, honey has none, and
                # food 99999 is not in the food list: no lines.
            ],
        )
        self.assertEqual(dropped, 4)
        self.assertEqual(used, set(self.MEASURES) - {("*", Decimal(4), "large")})
        with self.assertRaisesRegex(mc.CatalogueError, r"m.tsv: translations that no food uses:\n  \*\t4\tlarge$"):
            mc.check_all_used("m.tsv", self.MEASURES, used)
        mc.check_all_used("m.tsv", self.MEASURES, set(self.MEASURES))

        for separator in (",", "."):
            with self.subTest(separator=separator):
                data = mc.render_portions(lines[5:], separator)
                self.assertEqual(
                    data,
                    "Хлеб белый\t1 ломтик\t25\r\nХлеб белый\t1 ломтик, тонкий\t12\r\n".encode("cp1251"),
                )
        # Only the grams take the separator; the names keep their commas.
        half = [("Молоко 3,2%", "1/2 стакана (120 мл)", Decimal("122.5"))]
        for separator in (",", "."):
            with self.subTest(separator=separator):
                expected = f"Молоко 3,2%\t1/2 стакана (120 мл)\t122{separator}5\r\n"
                self.assertEqual(mc.render_portions(half, separator), expected.encode("cp1251"))

    def test_a_kept_measure_without_translation_fails(self):
        weights = self.weights(self.WEIGHT + "01123^6^.5^cup^122^^\n18069^4^1^cup, crumbs^45^^\n")
        with self.assertRaisesRegex(
            mc.CatalogueError,
            r"without a Russian name in the measure table:\n"
            r"  f:1: Яйцо куриное: 0.5\tcup\n"
            r"  f:3: Хлеб белый: 1\tcup, crumbs$",
        ):
            mc.build_portions(self.FOODS, weights, self.MEASURES)

    def test_a_measure_that_weighs_nothing_fails(self):
        weights = self.weights("18069^1^1^slice^0^^\n")
        with self.assertRaisesRegex(mc.CatalogueError, "f:3: the measure 'slice' of food 18069 weighs 0 g"):
            mc.build_portions(self.FOODS, weights, self.MEASURES)


if __name__ == "__main__":
    unittest.main()
