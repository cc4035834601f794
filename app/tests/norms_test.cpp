// «Нормы…» through the program's windows, on the small catalogue in
// fixtures/catalogue (comma decimals), with the settings (XDG_CONFIG_HOME)
// and the diary (XDG_DATA_HOME) in scratch folders of each test: the dialog,
// OK and Cancel, a bad own norm refused, the choice kept across a restart,
// and the press, the chart and a diary day under both sources.

#include <memory>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include "app/calorie/productlist.h"
#include "app/chart/nutrientbarsview.h"
#include "testing/diary_records.h"
#include "testing/window_testing.h"

namespace vitogram {
namespace {

const QString kCatalogue = QStringLiteral(VITOGRAM_UI_FIXTURES "/catalogue");

// The modal windows a test answers, by class.
constexpr char kBox[] = "QMessageBox";
constexpr char kNormsDialog[] = "vitogram::NormsDialog";

constexpr int kNormColumn = 1;
constexpr int kOwnColumn = 2;
constexpr int kProteinRow = 2;
// «В 100 ккал» in «Где взять?».
constexpr int kPer100kcalColumn = 4;

// The norm lines of a report, the third of each block.
QStringList NormLines(const QTextEdit* report) {
  const QStringList lines = Lines(report->document());
  QStringList norms;
  for (qsizetype line = 5; line < lines.size(); line += 3) norms.append(lines[line]);
  return norms;
}

QStringList Column(const QTableWidget* table, int column) {
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row) texts.append(table->item(row, column)->text());
  return texts;
}

// What a screen reader hears of the bars of a chart view: the list's
// description, then each bar's name and level.
QStringList HeardBars(QWidget* bars) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bars);
  QStringList heard = {list->text(QAccessible::Description)};
  for (int bar = 0; bar < 25; ++bar) {
    QAccessibleInterface* item = list->child(bar);
    heard.append(item->text(QAccessible::Name) + " | " + item->text(QAccessible::Description));
  }
  return heard;
}

// The report's norm lines for a man of 25, 70 kg, "2-я группа" under the
// program's tables and under the 2021 norms.
const QStringList kTablesNormLines = {
    "Необходимо до нормы:  3000 ккал", "Необходимо до нормы:  2000 грамм",
    "Необходимо до нормы:  96 грамм",  "Необходимо до нормы:  103 грамм",
    "Необходимо до нормы:  4,5 грамм", "Необходимо до нормы:  1 мг",
    "Необходимо до нормы:  425 грамм", "Необходимо до нормы:  412 грамм",
    "Необходимо до нормы:  25 грамм",  "Необходимо до нормы:  2 грамм",
    "Необходимо до нормы:  5000 мг",   "Необходимо до нормы:  3750 мг",
    "Необходимо до нормы:  800 мг",    "Необходимо до нормы:  7,5 мг",
    "Необходимо до нормы:  1125 мг",   "Необходимо до нормы:  15 мг",
    "Необходимо до нормы:  2 мкг",     "Необходимо до нормы:  1000 мкг",
    "Необходимо до нормы:  1000 мкг",  "Необходимо до нормы:  15 мг",
    "Необходимо до нормы:  1,4 мг",    "Необходимо до нормы:  2 мг",
    "Необходимо до нормы:  25 мг",     "Необходимо до нормы:  20 мг",
    "Необходимо до нормы:  85 мг",
};
const QStringList kMr2021NormLines = {
    "Необходимо до нормы:  2750 ккал",
    "Необходимо до нормы:  не установлена",
    "Необходимо до нормы:  89 грамм",
    "Необходимо до нормы:  92 грамм",
    "Необходимо до нормы:  от 18,3333 до 30,5556 грамм",
    "Необходимо до нормы:  не установлена",
    "Необходимо до нормы:  не установлена",
    "Необходимо до нормы:  392 грамм",
    "Необходимо до нормы:  от 20 до 25 грамм",
    "Необходимо до нормы:  не установлена",
    "Необходимо до нормы:  1300 мг",
    "Необходимо до нормы:  1000 мг",
    "Необходимо до нормы:  3500 мг",
    "Необходимо до нормы:  2 мг",
    "Необходимо до нормы:  1120 мг",
    "Необходимо до нормы:  10 мг",
    "Необходимо до нормы:  не установлена",
    "Необходимо до нормы:  5000 мкг",
    "Необходимо до нормы:  900 мкг",
    "Необходимо до нормы:  15 мг",
    "Необходимо до нормы:  1,5 мг",
    "Необходимо до нормы:  1,8 мг",
    "Необходимо до нормы:  не установлена",
    "Необходимо до нормы:  20 мг",
    "Необходимо до нормы:  100 мг",
};

}  // namespace

class NormsWindowsTest : public QObject, public ProgramUnderTest {
  Q_OBJECT

 private slots:
  void init() {
    watchdog_ = std::make_unique<Watchdog>();
    catalogue_ = kCatalogue.toStdString();
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", home_->filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home_->filePath(QStringLiteral("data")).toUtf8());
    settings_ = home_->filePath(QStringLiteral("config/vitogram/settings.conf"));
  }
  void cleanup() {
    windows_ = {};
    home_.reset();
    watchdog_.reset();
  }

  void dialogShowsEachSourcesNormsAndCancelKeepsNothing();
  void okKeepsTheChoiceForThePressAndAcrossARestart();
  void aBadOwnNormIsRefusedNamingTheLine();
  void chartAndDiaryDayFollowTheSource();
  void unreadableSettingsAreToldAndLeftUntilOk();
  void dialogFitsTheScreen();

 private:
  void Activate() {
    windows_.mainWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(windows_.mainWindow.get())) qFatal("no active main window");
  }
  // Opens «Нормы…» by Ctrl+N, or from the menu while another window is in
  // front; `steps` answer it and the boxes over it.
  void EditNorms(std::vector<ModalScript::Step> steps, bool byKey = true) {
    ModalScript script(std::move(steps));
    if (byKey) {
      Activate();
      QTest::keyClick(windows_.mainWindow.get(), Qt::Key_N, Qt::ControlModifier);
    } else {
      Control<QAction>("EditNorms")->trigger();
    }
    QTRY_VERIFY(script.Done());
  }
  // A press of 200 g of milk for the personal data of FillPersonalData.
  void PressMilk() {
    TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("200"));
    QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton);
  }
  QStringList ReportNorms() const { return NormLines(Control<QTextEdit>("CaloriOtchet")); }
  QByteArray Settings() const {
    QFile file(settings_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  std::unique_ptr<Watchdog> watchdog_;
  std::unique_ptr<QTemporaryDir> home_;
  QString settings_;
};

void NormsWindowsTest::dialogShowsEachSourcesNormsAndCancelKeepsNothing() {
  StartUpShown();
  FillPersonalData();
  QStringList tables;
  QStringList mr2021;
  EditNorms({{kNormsDialog, [&](QWidget* dialog) {
                auto* source = Find<QComboBox>(dialog, "NormsSource");
                auto* table = Find<QTableWidget>(dialog, "NormsTable");
                QCOMPARE(source->count(), 2);
                QCOMPARE(source->itemText(0), "Таблицы программы");
                QCOMPARE(source->itemText(1), "МР 2.3.1.0253-21");
                QCOMPARE(source->currentIndex(), 0);
                QVERIFY(source->hasFocus());
                QCOMPARE(table->rowCount(), 25);
                QCOMPARE(table->item(0, 0)->text(), "Энергия, ккал");
                QVERIFY(Find<QLabel>(dialog, "NormsPersonNote")
                            ->text()
                            .contains("возраст 25, вес 70, Мужской, 2-я группа"));
                tables = Column(table, kNormColumn);
                // The keyboard picks the other source; the norms follow.
                QTest::keyClick(source, Qt::Key_Down);
                QCOMPARE(source->currentIndex(), 1);
                mr2021 = Column(table, kNormColumn);
                table->item(kProteinRow, kOwnColumn)->setText("100");
                QTest::keyClick(dialog, Qt::Key_Escape);
              }}});
  // Each line as the report's norm line reads, the reason beside a missing one.
  for (qsizetype row = 0; row < 25; ++row) {
    QCOMPARE("Необходимо до нормы:  " + tables[row], kTablesNormLines[row]);
    QVERIFY2(mr2021[row].startsWith(kMr2021NormLines[row].mid(22)), qPrintable(mr2021[row]));
  }
  QCOMPARE(mr2021[1], "не установлена: в МР 2.3.1.0253-21 норма воды — это напитки");

  // Cancelled: nothing written, the press as before.
  QVERIFY(!QFile::exists(settings_));
  PressMilk();
  QCOMPARE(ReportNorms(), kTablesNormLines);
}

void NormsWindowsTest::okKeepsTheChoiceForThePressAndAcrossARestart() {
  StartUpShown();
  FillPersonalData();
  EditNorms({{kNormsDialog, [](QWidget* dialog) {
                Find<QComboBox>(dialog, "NormsSource")->setCurrentIndex(1);
                auto* table = Find<QTableWidget>(dialog, "NormsTable");
                // Typed into the cell as the user does; Enter ends the
                // number, the next Enter presses OK.
                table->setFocus();
                table->setCurrentCell(kProteinRow, kOwnColumn);
                QTest::keyClick(table, '1');  // opens the cell's editor with it
                QTest::keyClicks(QApplication::focusWidget(), "00,5");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(table->hasFocus());
                QTest::keyClick(table, Qt::Key_Return);
              }}});
  QCOMPARE(Settings(), "vitogram-settings 1\nnorms.own.protein=100.5\nnorms.source=mr2021\n");
  PressMilk();
  QStringList expected = kMr2021NormLines;
  expected[2] = "Необходимо до нормы:  100,5 грамм";
  QCOMPARE(ReportNorms(), expected);

  // A new start: the same choice, in the press and in the dialog.
  windows_ = {};
  StartUpShown();
  FillPersonalData();
  PressMilk();
  QCOMPARE(ReportNorms(), expected);
  EditNorms({{kNormsDialog, [](QWidget* dialog) {
                QCOMPARE(Find<QComboBox>(dialog, "NormsSource")->currentIndex(), 1);
                auto* table = Find<QTableWidget>(dialog, "NormsTable");
                QCOMPARE(table->item(kProteinRow, kOwnColumn)->text(), "100,5");
                // Cleared by Delete, and back to the program's tables.
                table->setFocus();
                table->setCurrentCell(kProteinRow, kOwnColumn);
                QTest::keyClick(table, Qt::Key_Delete);
                Find<QComboBox>(dialog, "NormsSource")->setCurrentIndex(0);
                ClickButton(dialog, "OK");
              }}});
  QCOMPARE(Settings(), "vitogram-settings 1\nnorms.source=tables\n");
  PressMilk();
  QCOMPARE(ReportNorms(), kTablesNormLines);
}

void NormsWindowsTest::aBadOwnNormIsRefusedNamingTheLine() {
  StartUpShown();
  QStringList messages;
  const auto typeAndOk = [](const QString& text) {
    return [text](QWidget* dialog) {
      Find<QTableWidget>(dialog, "NormsTable")->item(kProteinRow, kOwnColumn)->setText(text);
      Find<QTableWidget>(dialog, "NormsTable")->item(0, kOwnColumn)->setText("2000");
      ClickButton(dialog, "OK");
    };
  };
  const auto note = [&messages](QWidget* box) {
    messages.append(BoxText(box));
    AnswerBox(box);
  };
  EditNorms({{kNormsDialog, typeAndOk("сто")},
             {kBox, note},
             {kNormsDialog, typeAndOk("-1")},
             {kBox, note},
             {kNormsDialog, [](QWidget* dialog) {
                // The refused cell is the current one; Cancel keeps nothing.
                QCOMPARE(Find<QTableWidget>(dialog, "NormsTable")->currentRow(), kProteinRow);
                ClickButton(dialog, "Отмена");
              }}});
  QCOMPARE(messages, QStringList({"Своя норма «Белок»: «сто» — не число.",
                                  "Своя норма «Белок»: «-1» — норма должна быть больше нуля."}));
  QVERIFY(!QFile::exists(settings_));
  FillPersonalData();
  PressMilk();
  QCOMPARE(ReportNorms(), kTablesNormLines);
}

void NormsWindowsTest::chartAndDiaryDayFollowTheSource() {
  Diary(home_->filePath(QStringLiteral("data/vitogram/diary.sqlite")).toStdString())
      .Record(
          test::Meal(test::Day(2026, 5, 14), "Обед", {test::Food(test::Product("Суп", 3), "200")},
                     {"25", "70", "Мужской", kMaleIndex, 1}),
          test::kToday);
  StartUpShown();
  Activate();
  QTest::keyClick(windows_.mainWindow.get(), Qt::Key_D, Qt::ControlModifier);
  auto* diary = Control<QWidget>("DiaryWindow");
  QVERIFY(QTest::qWaitForWindowExposed(diary));
  Find<QCalendarWidget>(diary, "DiaryCalendar")->setSelectedDate(QDate(2026, 5, 14));
  QTRY_COMPARE(NormLines(Find<QTextEdit>(diary, "DayReport")), kTablesNormLines);

  FillPersonalData();
  PressMilk();
  Control<QAction>("ShowChart")->trigger();
  auto* chart = Control<QWidget>("NutrientChart");
  QVERIFY(QTest::qWaitForWindowExposed(chart));
  const QStringList tablesChart = HeardBars(Find<QWidget>(chart, "NutrientBars"));
  QCOMPARE(tablesChart[0], "Нормы: таблицы программы");
  QCOMPARE(tablesChart[5], "ПНЖК: 0 из 4,5 грамм, 0 % | мало");

  EditNorms({{kNormsDialog,
              [](QWidget* dialog) {
                Find<QComboBox>(dialog, "NormsSource")->setCurrentIndex(1);
                Find<QTableWidget>(dialog, "NormsTable")->item(3, kOwnColumn)->setText("70");
                ClickButton(dialog, "OK");
              }}},
            false);
  // The open diary shows the day again at once, against the new norms.
  QStringList mr2021 = kMr2021NormLines;
  mr2021[3] = "Необходимо до нормы:  70 грамм";
  QTRY_COMPARE(NormLines(Find<QTextEdit>(diary, "DayReport")), mr2021);
  // The chart keeps the figures of the last press, measured as they were,
  // until the next press.
  QCOMPARE(HeardBars(Find<QWidget>(chart, "NutrientBars")), tablesChart);
  PressMilk();
  const QStringList mr2021Chart = HeardBars(Find<QWidget>(chart, "NutrientBars"));
  QCOMPARE(mr2021Chart[0], "Нормы: МР 2.3.1.0253-21; свои нормы у 1 строки");
  QCOMPARE(mr2021Chart[2], "Вода: 177 грамм | нет нормы");
  QCOMPARE(mr2021Chart[4], "Жир: 6,4 из 70 грамм, 9 % | мало");
  QCOMPARE(mr2021Chart[5], "ПНЖК: 0 из 18,3333–30,5556 грамм | мало");
  QCOMPARE(mr2021Chart[9], "Пищевые волокна: 0 из 20–25 грамм | мало");

  // «Где взять?» for a range: what the meal lacks of its lower bound, the
  // products ranked per 100 kcal on request.
  auto* bars = Find<NutrientBarsView>(chart, "NutrientBars");
  bars->setFocus();
  bars->SetCurrentBar(4);
  QTest::keyClick(bars, Qt::Key_Return);
  QVERIFY2(Find<QLabel>(chart, "FoodSourcesNote")
               ->text()
               .startsWith("До начала нормы не хватает 18,3333 грамм."),
           qPrintable(Find<QLabel>(chart, "FoodSourcesNote")->text()));
  // The protein: cheese is the richest per 100 g, cod per 100 kcal
  // (16 g in 69 kcal); the kilocalories' column shows only then.
  bars->SetCurrentBar(2);
  QTest::keyClick(bars, Qt::Key_Return);
  auto* sources = Find<QTreeView>(chart, "FoodSources");
  QCOMPARE(sources->model()->index(0, 0).data().toString(), "Сыр «Российский»");
  QVERIFY(sources->isColumnHidden(kPer100kcalColumn));
  Find<QComboBox>(chart, "SourcesBasis")->setCurrentIndex(1);
  QCOMPARE(sources->model()->index(0, 0).data().toString(), "Треска");
  QCOMPARE(sources->model()->index(0, kPer100kcalColumn).data().toString(), "23,1884 грамм");
  QVERIFY(!sources->isColumnHidden(kPer100kcalColumn));
}

void NormsWindowsTest::unreadableSettingsAreToldAndLeftUntilOk() {
  QDir().mkpath(home_->filePath(QStringLiteral("config/vitogram")));
  const QByteArray foreign = "[General]\nnorms.source=mr2021\n";
  {
    QFile file(settings_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(foreign);
  }
  {
    ModalBoxAnswerer answerer;
    StartUpShown();
    QTRY_COMPARE(answerer.boxes().size(), 1);
    const QString text = answerer.boxes().front().text;
    QVERIFY2(text.contains("«" + settings_ + "» не прочитаны (это не файл настроек программы)"),
             qPrintable(text));
    QVERIFY2(text.contains("настройками по умолчанию"), qPrintable(text));
    QVERIFY(answerer.boxes().front().mainWindowVisible);
  }
  FillPersonalData();
  PressMilk();
  QCOMPARE(ReportNorms(), kTablesNormLines);
  QCOMPARE(Settings(), foreign);

  // The user's word replaces it.
  EditNorms({{kNormsDialog, [](QWidget* dialog) {
                Find<QComboBox>(dialog, "NormsSource")->setCurrentIndex(1);
                ClickButton(dialog, "OK");
              }}});
  QCOMPARE(Settings(), "vitogram-settings 1\nnorms.source=mr2021\n");
}

void NormsWindowsTest::dialogFitsTheScreen() {
  StartUpShown();
  EditNorms({{kNormsDialog, [](QWidget* dialog) {
                const QRect available = dialog->screen()->availableGeometry();
                QVERIFY(available.contains(dialog->frameGeometry()));
                // The last line comes into view with the keyboard.
                auto* table = Find<QTableWidget>(dialog, "NormsTable");
                table->setFocus();
                QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
                QCOMPARE(table->currentRow(), 24);
                const QRect last = table->visualItemRect(table->item(24, kOwnColumn));
                QVERIFY(table->viewport()->rect().contains(last));
                ClickButton(dialog, "Отмена");
              }}});
}

}  // namespace vitogram

int main(int argc, char** argv) {
  vitogram::PrepareWindowTestEnvironment(VITOGRAM_UI_FIXTURES "/screens/large.json");
  QApplication application(argc, argv);
  vitogram::NormsWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "norms_test.moc"
