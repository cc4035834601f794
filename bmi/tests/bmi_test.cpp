/*
 * Checks a whole press of CalcIMT and the pieces it runs, with the report going to a recording
 * sink that keeps the lines and counts the clears. The expected report is put together from
 * Frame() and the expected blocks and compared as a whole, so a missing, extra or misplaced line
 * fails. A press starts from a memo that already holds an earlier report, which shows whether a
 * failure came before or after the clearing. Measures, ages and indexes given as integers are
 * times 10000, while those given as text go through the parser under the separator of the test.
 */
#include "bmi/bmi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "testing/conversion_error.h"
#include "testing/recording_sinks.h"

namespace vitogram {
namespace {

using test::RecordingLineSink;
using ::testing::Matcher;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

using Lines = std::vector<std::string>;

// Takes `head` by value, so joining two of the block constants changes neither of them.
Lines operator+(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The blocks as the user must see them, written out independently of the code.
const Lines kAnorexia = {"Классификация: Анорексия нервная. Анорексия атароксическая.",
                         "Риск для здоровья: Высокий",
                         "Что делать: Рекомендуется повышение массы тела, лечение анорексии."};
// Expected up to an index of 18,5 at any age. Up to 17,5 it follows kAnorexia instead of replacing
// it, because both rules hold there.
const Lines kUnderweight = {"Классификация: Дефицит массы тела", "Риск для здоровья: Отсутствует",
                            "Что делать: Недостаток веса незначительный, вероятно может быть "
                            "вызван вашей комплекцией и не требует никаких действий"};
// Expected from 19,5 to 22,9 in the band 18 to 25, and from 20,0 to 25,9 in the band 26 to 45.
const Lines kNormal = {
    "Классификация: Норма", "Риск для здоровья: Нет",
    "Что делать: У вас прекрасное соответствие массы тела и роста для вашего возраста"};
const Lines kOverweight = {"Классификация: Избыток массы тела", "Риск для здоровья: Повышенный",
                           "Что делать: Рекомендуется снижение массы тела"};
// Differs from kOverweight in its first line only, so a mix-up of the two rules shows nowhere else
// in the report.
const Lines kObesity1 = {"Классификация: Ожирение I степени", "Риск для здоровья: Повышенный",
                         "Что делать: Рекомендуется снижение массы тела"};
const Lines kObesity2 = {"Классификация: Ожирение II степени", "Риск для здоровья: Высокий",
                         "Что делать: Настоятельно рекомендуется снижение массы тела"};
const Lines kObesity3 = {"Классификация: Ожирение III степени", "Риск для здоровья: Очень высокий",
                         "Что делать: Настоятельно рекомендуется снижение массы тела"};
const Lines kObesity4 = {"Классификация: Ожирение IV степени",
                         "Риск для здоровья: Чрезвычайно высокий",
                         "Что делать: Необходимо немедленное снижение массы тела"};
// Joined to a frame it adds nothing, so a case with it also proves that the report stops after the
// frame.
const Lines kNoBlock = {};

// An earlier report in the memo, so that a test sees whether a press
// replaced it, kept it, or appended to it.
const Lines kPrevious = {"#ОТЧЕТ ЗА 01.01.2000 #", "", "Вес: 1"};

using test::NotANumber;

// Fills the lines directly and not through the sink's methods, so the count of clears starts at 0
// and a press that clears once leaves it at 1.
RecordingLineSink MemoWithAnEarlierReport() {
  RecordingLineSink memo;
  memo.lines = kPrevious;
  return memo;
}

// The seven lines written before any classification, with the index last, at position 6. The three
// inputs are repeated exactly as typed, not as parsed. The date is fixed, so a caller must pass
// the same one to CalcIMT.
Lines Frame(const BmiInput& input, const std::string& bmiText) {
  return {"#ОТЧЕТ ЗА 15.12.2025 #",
          "",
          "Вес: " + std::string(input.weight),
          "Рост: " + std::string(input.height),
          "Возраст: " + std::string(input.age),
          "",
          "Ваш индекс массы тела составляет " + bmiText};
}

TEST(CalcIMT, WritesTheWholeReport) {
  // The same index can need different blocks: 100 kg at 200 cm is 25,0, which is overweight at 20
  // but normal at 30. 60 kg at 178 cm gives 189370, cut to 18,9, which lies between the last
  // underweight index 18,5 and the first normal one 19,5.
  const struct {
    const char* name;
    BmiInput input;
    std::string bmiText;
    Lines blocks;
  } cases[] = {
      {"cut, not rounded: 22.8571 shows as 22,8, normal at 30",
       {"70", "175", "30"},
       "22,8",
       kNormal},
      {"22,8 at 20, normal too", {"70", "175", "20"}, "22,8", kNormal},
      {"the inputs echoed as typed, spaces and all", {" 70 ", "175 ", " 20"}, "22,8", kNormal},
      {"a whole index, with no separator, at 20", {"100", "200", "20"}, "25", kOverweight},
      {"a whole index at 30", {"100", "200", "30"}, "25", kNormal},
      {"17,3: anorexia, then underweight, at 30",
       {"50", "170", "30"},
       "17,3",
       kAnorexia + kUnderweight},
      {"17,3 at 20 alike", {"50", "170", "20"}, "17,3", kAnorexia + kUnderweight},
      {"18,9 at 20, between underweight and normal: the report ends there",
       {"60", "178", "20"},
       "18,9",
       kNoBlock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingLineSink memo = MemoWithAnEarlierReport();
    CalcIMT(c.input, "15.12.2025", ',', memo);
    // Comparing all lines at once also proves that nothing of the earlier report is left.
    EXPECT_EQ(memo.lines, Frame(c.input, c.bmiText) + c.blocks);
    EXPECT_EQ(memo.clears, 1);
  }
}

TEST(CalcIMT, WritesTheIndexWithTheSeparatorItIsGiven) {
  // At a height of 100 cm the index equals the weight, so the cut can be read off directly:
  // 22,0571 becomes 22,0 and is written without a separator. 79,99 kg at 200 cm gives 199975,
  // shown as 19,9 and not 20. The last weight is above zero and so is accepted, though its index
  // is cut to 0.
  const struct {
    std::string weight;  // with a comma; the full-stop run swaps it
    std::string height;
    std::string bmiText;
  } cases[] = {
      {"70", "175", "22,8"},  {"22,9999", "100", "22,9"}, {"22,0571", "100", "22"},
      {"100", "200", "25"},   {"17,5", "100", "17,5"},    {"79,99", "200", "19,9"},
      {"0,0001", "100", "0"},
  };
  for (const char separator : {',', '.'}) {
    for (const auto& c : cases) {
      const auto local = [separator](std::string text) {
        for (char& ch : text)
          if (ch == ',') ch = separator;
        return text;
      };
      // BmiInput holds only views, so the converted texts are kept in named strings that outlive
      // the press.
      const std::string weight = local(c.weight);
      const std::string height = local(c.height);
      RecordingLineSink memo = MemoWithAnEarlierReport();
      CalcIMT({weight, height, "30"}, "15.12.2025", separator, memo);
      // Stops here if the frame is too short, since the next check reads the seventh line.
      ASSERT_GE(memo.lines.size(), 7u);
      EXPECT_EQ(memo.lines[6], "Ваш индекс массы тела составляет " + local(c.bmiText))
          << weight << " kg, " << height << " cm";
    }
  }
}

TEST(FourDecimalBmi, DividesTheWeightByTheSquareOfTheHeightInMetres) {
  // The names give the quotient times 10000 before rounding. The two halves belong together: 2.5
  // going to 2 rules out rounding halves up, and 1.5 going to 2 rules out rounding them down.
  const struct {
    const char* name;
    Decimal4 height;
    Decimal4 weight;
    Decimal4 expected;
  } cases[] = {
      {"228571.43", 1750000, 700000, 228571},
      {"exact", 2000000, 1000000, 250000},
      {"173010.38", 1700000, 500000, 173010},
      {"189370.03", 1780000, 600000, 189370},
      {"246913.58: rounded, not cut", 1800000, 800000, 246914},
      {"2.5: a half goes to the even neighbour", 2000000, 10, 2},
      {"1.5: a half goes to the even neighbour", 2000000, 6, 2},
      {"the least", 1000000, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FourDecimalBmi(c.height, c.weight), c.expected);
  }
}

TEST(AppendClassification, FollowsTheRulesAtEveryEdge) {
  // The indexes are whole tenths, as CutToOneDecimal leaves them, so neighbouring rows such as
  // 229000 and 230000 have no reported index between them. That is how each pair pins the edge of
  // a rule.
  const struct {
    Decimal4 bmi;
    const char* age;
    Lines expected;
  } cases[] = {
      // Any age, even none of the bands: the two rules read no age.
      {175000, "20", kAnorexia + kUnderweight},
      {175000, "17", kAnorexia + kUnderweight},
      {176000, "30", kUnderweight},
      {185000, "20", kUnderweight},
      {185000, "46", kUnderweight},
      {0, "30", kAnorexia + kUnderweight},
      // First band, 18 to 25.
      {186000, "20", kNoBlock},
      {194000, "20", kNoBlock},
      {195000, "20", kNormal},
      {229000, "20", kNormal},
      {230000, "20", kOverweight},
      {274000, "20", kOverweight},
      {275000, "20", kObesity1},
      {299000, "20", kObesity1},
      {300000, "20", kObesity2},
      {349000, "20", kObesity2},
      {350000, "20", kObesity3},
      {399000, "20", kObesity3},
      {400000, "20", kObesity4},
      {9'000'000, "20", kObesity4},
      // Second band, 26 to 45.
      {199000, "30", kNoBlock},
      {200000, "30", kNormal},
      {259000, "30", kNormal},
      {260000, "30", kOverweight},
      {279000, "30", kOverweight},
      {280000, "30", kObesity1},
      {309000, "30", kObesity1},
      {310000, "30", kObesity2},
      {359000, "30", kObesity2},
      {360000, "30", kObesity3},
      {400000, "30", kObesity3},
      {409000, "30", kObesity3},
      {410000, "30", kObesity4},
      // Band edges: 21.0 is normal in both bands.
      {210000, "17", kNoBlock},
      {210000, "17,9999", kNoBlock},
      {210000, "18", kNormal},
      {210000, "25", kNormal},
      {210000, "25,5", kNoBlock},
      {210000, "26", kNormal},
      {210000, "45", kNormal},
      {210000, "46", kNoBlock},
      {210000, "-20", kNoBlock},
      // 25.0 at 25 and at 26: the band decides the block.
      {250000, "25", kOverweight},
      {250000, "26", kNormal},
  };
  for (const auto& c : cases) {
    // Starts empty, because AppendClassification only adds lines and the frame is not part of what
    // is compared.
    RecordingLineSink memo;
    AppendClassification(c.bmi, c.age, ',', memo);
    EXPECT_EQ(memo.lines, c.expected) << c.bmi << " at " << c.age;
  }
}

// The classification as the diary's table and export name it: the memo's
// «Классификация: » lines, without their head.
TEST(BmiClasses, NamesTheBlocksTheMemoWouldAppend) {
  using Classes = std::vector<std::string_view>;
  EXPECT_EQ(BmiClasses(175000, 200000),
            (Classes{"Анорексия нервная. Анорексия атароксическая.", "Дефицит массы тела"}));
  EXPECT_EQ(BmiClasses(228000, 300000), Classes{"Норма"});
  EXPECT_EQ(BmiClasses(228000, 250000), Classes{"Норма"});
  EXPECT_EQ(BmiClasses(250000, 250000), Classes{"Избыток массы тела"});
  EXPECT_EQ(BmiClasses(410000, 450000), Classes{"Ожирение IV степени"});
  // 19,0 at 20 years falls in the gap between underweight and normal, so the list is empty rather
  // than holding some default name.
  EXPECT_EQ(BmiClasses(190000, 200000), Classes{});
  EXPECT_EQ(BmiClasses(228000, 255000), Classes{});  // between the bands
}

// Each zone holds exactly the weights whose reported index has its
// classification: its first weight does, the weight before it does not, and
// so on to its end, at ordinary heights and at a height of a hair's breadth.
TEST(WeightZones, EachHoldsTheWeightsOfItsClassification) {
  // Follows the steps of a press but without its check for positive measures, so it can also
  // classify the weight 0, where the first zone starts.
  const auto classesOf = [](Decimal4 height, Decimal4 weight, Decimal4 age) {
    return BmiClasses(CutToOneDecimal(FourDecimalBmi(height, weight)), age);
  };
  // The last height is 0,1 cm. There one step of weight, 0,0001 kg, moves the index by 100,0, so a
  // zone can be a single weight long and the classes in between are jumped over.
  for (const Decimal4 height : {1750000, 1600000, 2001234, 1000}) {
    // One age in each band, then 50 and 25,5, which lie outside both and leave only the two rules
    // that ignore the age.
    for (const Decimal4 age : {200000, 300000, 500000, 255000}) {
      SCOPED_TRACE(testing::Message() << height << " cm x10000 at " << age);
      const std::vector<WeightZone> zones = WeightZones(height, age);
      ASSERT_FALSE(zones.empty());
      EXPECT_EQ(zones.front().from, 0);
      EXPECT_FALSE(zones.back().to);
      for (std::size_t i = 0; i < zones.size(); ++i) {
        const WeightZone& zone = zones[i];
        EXPECT_EQ(classesOf(height, zone.from, age), zone.classes) << i;
        if (i > 0) {
          // The end of a zone is optional, and an empty one equals no weight, so this also fails
          // if a zone before the last has no end.
          EXPECT_EQ(zones[i - 1].to, zone.from);
          // Neighbours with equal classes would be one zone cut in two.
          EXPECT_NE(zones[i - 1].classes, zone.classes);
          // The heaviest weight of the zone before, one step of 0,0001 kg below the boundary.
          EXPECT_EQ(classesOf(height, zone.from - 1, age), zones[i - 1].classes) << i;
        }
      }
    }
  }
  // Written out: at 175 cm and 30 years, from an index of 20,0 (61,2499 kg
  // rounds to 199999,67, so to 20,0000) to one of 26,0.
  const std::vector<WeightZone> zones = WeightZones(1750000, 300000);
  const auto normal = std::find_if(zones.begin(), zones.end(), [](const WeightZone& zone) {
    return zone.classes == std::vector<std::string_view>{"Норма"};
  });
  ASSERT_NE(normal, zones.end());
  EXPECT_EQ(normal->from, 612499);
  // 79,6249 kg gives 259999,67, which rounds to 26,0000. One step less gives 259999,35, which
  // rounds down to 259999 and is cut to 25,9, still normal.
  EXPECT_EQ(normal->to, 796249);
  EXPECT_THAT([] { WeightZones(0, 300000); },
              ThrowsMessage<BodyMeasureError>(StrEq(kHeightNotPositive)));
}

// A failure before the report is computed must leave the previous report.
TEST(CalcIMT, RejectsBadHeightOrWeightWithoutTouchingTheMemo) {
  const auto tooSmall = [](const char* message) {
    return ThrowsMessage<BodyMeasureError>(StrEq(message));
  };
  // The matchers differ in type, so the table stores each as a Matcher over std::function. In the
  // last case 0,0001 cm is a millionth of a metre: 1000 kg divided by its square is 10^15, and
  // times 10000 that is 10^19, above the signed 64-bit limit of about 9,2 x 10^18. The weight
  // 0,00004 is 0,4 in units of 0,0001 and rounds to zero before it is judged.
  const struct {
    const char* name;
    BmiInput input;
    Matcher<std::function<void()>> failure;
  } cases[] = {
      {"no height", {"70", "", "30"}, NotANumber("")},
      {"a unit after the height", {"70", "1,75м", "30"}, NotANumber("1,75м")},
      {"another separator", {"70", "1.75", "30"}, NotANumber("1.75")},
      {"a letter in the weight", {"7O", "175", "30"}, NotANumber("7O")},
      {"both bad: the height is read first", {"x", "y", "30"}, NotANumber("y")},
      {"both are read before either is judged", {"x", "0", "30"}, NotANumber("x")},
      // Zero or negative: our own message instead of a floating-point error.
      {"zero height", {"70", "0", "30"}, tooSmall("Рост должен быть больше нуля")},
      {"negative height", {"70", "-175", "30"}, tooSmall("Рост должен быть больше нуля")},
      {"both zero: the height is judged first",
       {"0", "0", "30"},
       tooSmall("Рост должен быть больше нуля")},
      {"zero weight", {"0", "175", "30"}, tooSmall("Вес должен быть больше нуля")},
      {"negative weight", {"-70", "175", "30"}, tooSmall("Вес должен быть больше нуля")},
      {"a weight that reads as zero",
       {"0,00004", "175", "30"},
       tooSmall("Вес должен быть больше нуля")},
      {"so small a height that the index leaves the 64-bit range",
       {"1000", "0,0001", "30"},
       ThrowsMessage<FloatingPointError>(StrEq("Invalid floating point operation"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingLineSink memo = MemoWithAnEarlierReport();
    EXPECT_THAT([&] { CalcIMT(c.input, "15.12.2025", ',', memo); }, c.failure);
    EXPECT_EQ(memo.lines, kPrevious);
    // Together with the unchanged lines this shows that the height and weight were read, judged
    // and computed before the report was cleared.
    EXPECT_EQ(memo.clears, 0);
  }
}

// The age is read only when the rules reach it, so a bad age keeps what was
// written before it: the frame, and the blocks that need no age.
TEST(CalcIMT, BadAgeFailsAfterTheLinesWrittenBeforeIt) {
  // An index of 22,8 meets no rule that ignores the age, so only the frame stays. 18,5 is above
  // the anorexia limit of 17,5 but still underweight, so exactly one block comes before the
  // failure.
  const struct {
    const char* name;
    BmiInput input;
    std::string bmiText;
    Lines blocksKept;
  } cases[] = {
      {"an age in words", {"70", "175", "тридцать"}, "22,8", kNoBlock},
      {"no age", {"70", "175", ""}, "22,8", kNoBlock},
      {"after the blocks that need no age",
       {"50", "170", "30 лет"},
       "17,3",
       kAnorexia + kUnderweight},
      {"another separator", {"18,5", "100", "30.5"}, "18,5", kUnderweight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingLineSink memo = MemoWithAnEarlierReport();
    EXPECT_THAT([&] { CalcIMT(c.input, "15.12.2025", ',', memo); },
                NotANumber(std::string(c.input.age)));
    // The frame repeats the unreadable age as well, since it is written before the age is parsed.
    EXPECT_EQ(memo.lines, Frame(c.input, c.bmiText) + c.blocksKept);
    EXPECT_EQ(memo.clears, 1);
  }
}

}  // namespace
}  // namespace vitogram
