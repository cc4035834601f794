#include "bmi/bmi.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace vitogram {
namespace {

using Lines = std::vector<std::string>;

Lines operator+(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The blocks as the user must see them, written out independently of the code.
const Lines kAnorexia = {"Классификация: Анорексия нервная. Анорексия атароксическая.",
                         "Риск для здоровья: Высокий",
                         "Что делать: Рекомендуется повышение массы тела, лечение анорексии."};
const Lines kUnderweight = {"Классификация: Дефицит массы тела", "Риск для здоровья: Отсутствует",
                            "Что делать: Недостаток веса незначительный, вероятно может быть "
                            "вызван вашей комплекцией и не требует никаких действий"};
const Lines kNormal = {
    "Классификация: Норма", "Риск для здоровья: Нет",
    "Что делать: У вас прекрасное соответствие массы тела и роста для вашего возраста"};
const Lines kOverweight = {"Классификация: Избыток массы тела", "Риск для здоровья: Повышенный",
                           "Что делать: Рекомендуется снижение массы тела"};
const Lines kObesity1 = {"Классификация: Ожирение I степени", "Риск для здоровья: Повышенный",
                         "Что делать: Рекомендуется снижение массы тела"};
const Lines kObesity2 = {"Классификация: Ожирение II степени", "Риск для здоровья: Высокий",
                         "Что делать: Настоятельно рекомендуется снижение массы тела"};
const Lines kObesity3 = {"Классификация: Ожирение III степени", "Риск для здоровья: Очень высокий",
                         "Что делать: Настоятельно рекомендуется снижение массы тела"};
const Lines kObesity4 = {"Классификация: Ожирение IV степени",
                         "Риск для здоровья: Чрезвычайно высокий",
                         "Что делать: Необходимо немедленное снижение массы тела"};
const Lines kNoBlock = {};

// A memo that already shows an earlier report, so a test sees whether a press
// replaced it, kept it, or appended to it.
struct Memo : LineSink {
  Lines lines = {"#ОТЧЕТ ЗА 01.01.2000 #", "", "Вес: 1"};
  int clears = 0;

  void Clear() override {
    lines.clear();
    ++clears;
  }
  void Append(std::string_view line) override { lines.emplace_back(line); }
};

const Lines kPrevious = Memo().lines;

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
  const struct {
    BmiInput input;
    std::string bmiText;
    Lines blocks;
  } cases[] = {
      // Cut, not rounded: 22.8571 shows as 22,8; both bands call it normal.
      {{"70", "175", "30"}, "22,8", kNormal},
      {{"70", "175", "20"}, "22,8", kNormal},
      // The inputs are echoed as typed, spaces and all.
      {{" 70 ", "175 ", " 20"}, "22,8", kNormal},
      // A whole index has no separator.
      {{"100", "200", "20"}, "25", kOverweight},
      {{"100", "200", "30"}, "25", kNormal},
      // 17.3: anorexia, then underweight, whatever the age.
      {{"50", "170", "30"}, "17,3", kAnorexia + kUnderweight},
      {{"50", "170", "20"}, "17,3", kAnorexia + kUnderweight},
      // 18.9 at 20 falls between underweight and normal: the report ends.
      {{"60", "178", "20"}, "18,9", kNoBlock},
  };
  for (const auto& c : cases) {
    Memo memo;
    CalcIMT(c.input, "15.12.2025", ',', memo);
    EXPECT_EQ(memo.lines, Frame(c.input, c.bmiText) + c.blocks)
        << c.input.weight << " kg, " << c.input.height << " cm, " << c.input.age;
    EXPECT_EQ(memo.clears, 1);
  }
}

TEST(CalcIMT, WritesTheIndexWithTheSeparatorItIsGiven) {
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
      const std::string weight = local(c.weight);
      const std::string height = local(c.height);
      Memo memo;
      CalcIMT({weight, height, "30"}, "15.12.2025", separator, memo);
      ASSERT_GE(memo.lines.size(), 7u);
      EXPECT_EQ(memo.lines[6], "Ваш индекс массы тела составляет " + local(c.bmiText))
          << weight << " kg, " << height << " cm";
    }
  }
}

TEST(FourDecimalBmi, DividesTheWeightByTheSquareOfTheHeightInMetres) {
  const struct {
    Decimal4 height;
    Decimal4 weight;
    Decimal4 expected;
  } cases[] = {
      {1750000, 700000, 228571},   // 228571.43
      {2000000, 1000000, 250000},  //
      {1700000, 500000, 173010},   // 173010.38
      {1780000, 600000, 189370},   // 189370.03
      {1800000, 800000, 246914},   // 246913.58: rounded, not cut
      {2000000, 10, 2},            // 2.5: halves go to the even neighbour
      {2000000, 6, 2},             // 1.5
      {1000000, 1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(FourDecimalBmi(c.height, c.weight), c.expected);
}

TEST(AppendClassification, FollowsTheRulesAtEveryEdge) {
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
    Memo memo;
    memo.lines.clear();
    AppendClassification(c.bmi, c.age, ',', memo);
    EXPECT_EQ(memo.lines, c.expected) << c.bmi << " at " << c.age;
  }
}

// A failure before the report is computed must leave the previous report.
TEST(CalcIMT, RejectsBadHeightOrWeightWithoutTouchingTheMemo) {
  const struct {
    BmiInput input;
    const std::type_info& type;
    std::string message;
  } cases[] = {
      {{"70", "", "30"}, typeid(ConversionError), "'' is not a valid floating point value"},
      {{"70", "1,75м", "30"},
       typeid(ConversionError),
       "'1,75м' is not a valid floating point value"},
      {{"70", "1.75", "30"}, typeid(ConversionError), "'1.75' is not a valid floating point value"},
      {{"7O", "175", "30"}, typeid(ConversionError), "'7O' is not a valid floating point value"},
      // The height is read first, and both are read before either is judged.
      {{"x", "y", "30"}, typeid(ConversionError), "'y' is not a valid floating point value"},
      {{"x", "0", "30"}, typeid(ConversionError), "'x' is not a valid floating point value"},
      // Zero or negative: our own message instead of a floating-point error.
      {{"70", "0", "30"}, typeid(BodyMeasureError), "Рост должен быть больше нуля"},
      {{"70", "-175", "30"}, typeid(BodyMeasureError), "Рост должен быть больше нуля"},
      {{"0", "0", "30"}, typeid(BodyMeasureError), "Рост должен быть больше нуля"},
      {{"0", "175", "30"}, typeid(BodyMeasureError), "Вес должен быть больше нуля"},
      {{"-70", "175", "30"}, typeid(BodyMeasureError), "Вес должен быть больше нуля"},
      {{"0,00004", "175", "30"}, typeid(BodyMeasureError), "Вес должен быть больше нуля"},
      // So small a height that the index leaves the 64-bit range.
      {{"1000", "0,0001", "30"}, typeid(FloatingPointError), "Invalid floating point operation"},
  };
  for (const auto& c : cases) {
    Memo memo;
    try {
      CalcIMT(c.input, "15.12.2025", ',', memo);
      ADD_FAILURE() << "no failure for " << c.input.weight << " kg, " << c.input.height << " cm";
    } catch (const std::exception& e) {
      EXPECT_EQ(typeid(e), c.type) << c.message;
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_EQ(memo.lines, kPrevious);
    EXPECT_EQ(memo.clears, 0);
  }
}

// The age is read only when the rules reach it, so a bad age keeps what was
// written before it: the frame, and the blocks that need no age.
TEST(CalcIMT, BadAgeFailsAfterTheLinesWrittenBeforeIt) {
  const struct {
    BmiInput input;
    std::string message;
    std::string bmiText;
    Lines blocksKept;
  } cases[] = {
      {{"70", "175", "тридцать"},
       "'тридцать' is not a valid floating point value",
       "22,8",
       kNoBlock},
      {{"70", "175", ""}, "'' is not a valid floating point value", "22,8", kNoBlock},
      {{"50", "170", "30 лет"},
       "'30 лет' is not a valid floating point value",
       "17,3",
       kAnorexia + kUnderweight},
      {{"18,5", "100", "30.5"}, "'30.5' is not a valid floating point value", "18,5", kUnderweight},
  };
  for (const auto& c : cases) {
    Memo memo;
    try {
      CalcIMT(c.input, "15.12.2025", ',', memo);
      ADD_FAILURE() << "no failure for age " << c.input.age;
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_EQ(memo.lines, Frame(c.input, c.bmiText) + c.blocksKept) << c.input.age;
    EXPECT_EQ(memo.clears, 1);
  }
}

}  // namespace
}  // namespace vitogram
