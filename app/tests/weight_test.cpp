// The weight through the program's windows, on the small catalogue in
// fixtures/catalogue (comma decimals), with the diary (XDG_DATA_HOME) and the
// settings (XDG_CONFIG_HOME) in a scratch directory of each test: a
// measurement recorded from the BMI tab and shown on the «Вес» page, edited,
// deleted, undone and made again there, its chart read by a screen reader
// and saved, and the personal data filled from the diary at a start-up when
// «Помнить мои данные» is on.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/chart/charttexts.h"
#include "app/chart/weightchartview.h"
#include "diary/diary.h"
#include "testing/diary_records.h"
#include "testing/window_testing.h"

namespace vitogram {
namespace {

const QString kCatalogue = QStringLiteral(VITOGRAM_UI_FIXTURES "/catalogue");
const Date kDay = test::Day(2026, 5, 14);
const QDate kQDay(2026, 5, 14);

constexpr char kBox[] = "QMessageBox";
constexpr char kWeightDialog[] = "vitogram::RecordWeightDialog";
constexpr int kWeightPage = 2;

Measurement Measured(Date date, Decimal4 weight, Decimal4 height = 1750000, Decimal4 age = 300000) {
  Measurement measurement;
  measurement.date = date;
  measurement.recordedAt = test::Moment(date, 7);
  measurement.weight = weight;
  measurement.height = height;
  measurement.age = age;
  return measurement;
}

// The rows of the «Вес» page's table, their cells joined.
QStringList TableRows(const QTableView* table) {
  const QAbstractItemModel* model = table->model();
  QStringList rows;
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
      cells.append(model->index(row, column).data().toString());
    }
    rows.append(cells.join(QStringLiteral(" | ")));
  }
  return rows;
}

}  // namespace

class WeightWindowsTest : public QObject, public ProgramUnderTest {
  Q_OBJECT

 private slots:
  void init() {
    watchdog_ = std::make_unique<Watchdog>();
    catalogue_ = kCatalogue.toStdString();
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", home_->filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home_->filePath(QStringLiteral("data")).toUtf8());
    diaryPath_ = home_->filePath(QStringLiteral("data/vitogram/diary.sqlite")).toStdString();
    settings_ = home_->filePath(QStringLiteral("config/vitogram/settings.conf"));
  }
  void cleanup() {
    windows_ = {};
    home_.reset();
    watchdog_.reset();
  }

  void recordedFromTheBmiTabAndShownOnTheWeightPage();
  void recordingRefusesWhatCannotHaveBeenMeasured();
  void measurementsEditedDeletedUndoneAndMadeAgain();
  void chartReadsPointByPointAndSavesUnderItsTitle();
  void personalDataFilledAtStartUpOnlyWhenRemembered();

 private:
  void Activate() {
    windows_.mainWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(windows_.mainWindow.get())) qFatal("no active main window");
  }
  // Types the three figures into the BMI tab, in front.
  void TypeMeasures(const QString& weight, const QString& height, const QString& age) {
    Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    Control<QLineEdit>("ves")->setText(weight);
    Control<QLineEdit>("rost")->setText(height);
    Control<QLineEdit>("vozrast")->setText(age);
  }
  // Ctrl+S, or the menu's command, its dialog and boxes answered by `steps`.
  void Record(std::vector<ModalScript::Step> steps, bool byKey = true) {
    ModalScript script(std::move(steps));
    if (byKey) {
      Activate();
      QTest::keyClick(windows_.mainWindow.get(), Qt::Key_S, Qt::ControlModifier);
    } else {
      // From the menu, while the diary window is in front.
      Control<QAction>("RecordMeal")->trigger();
    }
    QTRY_VERIFY(script.Done());
  }
  // The diary window on the «Вес» page over May 2026, active.
  QWidget* OpenWeightOfMay() {
    Activate();
    QTest::keyClick(windows_.mainWindow.get(), Qt::Key_D, Qt::ControlModifier);
    auto* window = Control<QWidget>("DiaryWindow");
    if (!QTest::qWaitForWindowExposed(window)) qFatal("the diary window did not show");
    Find<QCalendarWidget>(window, "DiaryCalendar")->setSelectedDate(kQDay);
    Find<QTabWidget>(window, "DiaryPages")->setCurrentIndex(kWeightPage);
    QTest::mouseClick(Find<QPushButton>(window, "WeightMonth"), Qt::LeftButton);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) qFatal("the diary window is not active");
    return window;
  }
  QString Settings() const {
    QFile file(settings_);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // The personal data of both tabs: age, weight, sex, activity; weight,
  // height, age.
  QStringList PersonalFields() const {
    return {Control<QLineEdit>("age")->text(),        Control<QLineEdit>("vashves")->text(),
            Control<QComboBox>("pol")->currentText(), Control<QComboBox>("active")->currentText(),
            Control<QLineEdit>("ves")->text(),        Control<QLineEdit>("rost")->text(),
            Control<QLineEdit>("vozrast")->text()};
  }

  std::unique_ptr<Watchdog> watchdog_;
  std::unique_ptr<QTemporaryDir> home_;
  std::filesystem::path diaryPath_;
  QString settings_;
};

void WeightWindowsTest::recordedFromTheBmiTabAndShownOnTheWeightPage() {
  StartUpShown();
  TypeMeasures(QStringLiteral("70"), QStringLiteral(" 175"), QStringLiteral("30"));
  QStringList shown;
  QDate offered;
  Record({{kWeightDialog, [&](QWidget* dialog) {
             for (const char* figure : {"WeightToRecord", "HeightToRecord", "AgeToRecord",
                                        "BmiToRecord", "ClassToRecord"}) {
               shown.append(Find<QLabel>(dialog, figure)->text());
             }
             offered = Find<QDateEdit>(dialog, "WeightDate")->date();
             Find<QDateEdit>(dialog, "WeightDate")->setDate(kQDay);
             ClickButton(dialog, QStringLiteral("Записать"));
           }}});
  // As typed, and the index as the memo shows it: 22,8571 cut to 22,8.
  QCOMPARE(shown, QStringList({"70", " 175", "30", "22,8", "Норма"}));
  QCOMPARE(offered, QDate::currentDate());
  const std::vector<Measurement> recorded = Diary(diaryPath_).Measurements(kDay, kDay);
  QCOMPARE(recorded.size(), 1u);
  QCOMPARE(recorded[0].weight, Decimal4{700000});
  QCOMPARE(recorded[0].height, Decimal4{1750000});
  QCOMPARE(recorded[0].age, Decimal4{300000});
  // A sign says so, as after a meal.
  // (with the year 2026 once that is not this one).
  QVERIFY(Control<QLabel>("PassingNotice")->text().startsWith("Записано: 70 кг, 14 мая"));

  QWidget* window = OpenWeightOfMay();
  auto* table = Find<QTableView>(window, "WeightTable");
  QCOMPARE(TableRows(table), QStringList({"14.05.2026 | 70 | 175 | 30 | 22,8 | Норма"}));
  QCOMPARE(Find<QLabel>(window, "WeightSummary")->text(),
           "Одно измерение за период: 14 мая 2026, 70 кг.");
  // The same period on «Период».
  QCOMPARE(Find<QDateEdit>(window, "PeriodFrom")->date(), QDate(2026, 5, 1));
  QCOMPARE(Find<QDateEdit>(window, "PeriodTo")->date(), QDate(2026, 5, 31));

  // The window follows a record made while it is open.
  TypeMeasures(QStringLiteral("71,5"), QStringLiteral("175"), QStringLiteral("30"));
  Record({{kWeightDialog,
           [](QWidget* dialog) {
             Find<QDateEdit>(dialog, "WeightDate")->setDate(kQDay.addDays(1));
             ClickButton(dialog, QStringLiteral("Записать"));
           }}},
         false);
  QCOMPARE(TableRows(table), QStringList({"14.05.2026 | 70 | 175 | 30 | 22,8 | Норма",
                                          "15.05.2026 | 71,5 | 175 | 30 | 23,3 | Норма"}));
  QCOMPARE(Find<QLabel>(window, "WeightSummary")->text(),
           "Первое измерение периода: 14 мая 2026, 70 кг; последнее: 15 мая 2026, 71,5 кг; "
           "изменение: +1,5 кг.");
  // «Записать в дневник…» on the calorie tab still records the meal.
  Control<QTabWidget>("PageControl1")->setCurrentIndex(0);
  QStringList boxes;
  Record({{kBox,
           [&boxes](QWidget* box) {
             boxes.append(BoxText(box));
             AnswerBox(box);
           }}},
         false);
  QCOMPARE(boxes, QStringList({"Нечего записывать: ни у одного продукта не указано количество."}));
}

void WeightWindowsTest::recordingRefusesWhatCannotHaveBeenMeasured() {
  StartUpShown();
  QStringList messages;
  const auto note = [&messages](QWidget* box) {
    messages.append(BoxText(box));
    AnswerBox(box);
  };
  TypeMeasures(QStringLiteral("70кг"), QStringLiteral("175"), QStringLiteral("30"));
  Record({{kBox, note}});
  TypeMeasures(QStringLiteral("70"), QStringLiteral("0"), QStringLiteral("30"));
  Record({{kBox, note}});
  TypeMeasures(QStringLiteral("70"), QStringLiteral("175"), QString());
  Record({{kBox, note}});
  // A day not yet come: said at «Записать», the dialog stays open.
  TypeMeasures(QStringLiteral("70"), QStringLiteral("175"), QStringLiteral("30"));
  const QDate tomorrow = QDate::currentDate().addDays(1);
  Record({{kWeightDialog,
           [tomorrow](QWidget* dialog) {
             Find<QDateEdit>(dialog, "WeightDate")->setDate(tomorrow);
             ClickButton(dialog, QStringLiteral("Записать"));
           }},
          {kBox, note},
          // A part still being typed is read at «Записать», and refused.
          {kWeightDialog,
           [](QWidget* dialog) {
             auto* date = Find<QDateEdit>(dialog, "WeightDate");
             date->setFocus(Qt::BacktabFocusReason);
             TypeText(date, QStringLiteral("31.02"));
             ClickButton(dialog, QStringLiteral("Записать"));
           }},
          {kBox, note},
          {kWeightDialog, [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Отмена")); }}});
  QCOMPARE(messages,
           QStringList({"Вес: «70кг» — не число.",
                        "Измерение не записано: рост должен быть больше нуля.",
                        "Не указан возраст: измерение записывается с весом, ростом и возрастом.",
                        "Дата " + tomorrow.toString(QStringLiteral("dd.MM.yyyy")) +
                            " ещё не наступила: в дневник записываются сделанные измерения.",
                        "Такой даты нет: «31.02»."}));
  QVERIFY(!std::filesystem::exists(diaryPath_));
  QCOMPARE(Control<QLineEdit>("ves")->text(), "70");
}

void WeightWindowsTest::measurementsEditedDeletedUndoneAndMadeAgain() {
  {
    Diary diary(diaryPath_);
    for (const auto& [day, weight] : {std::pair{12u, 720000}, {13u, 715000}, {14u, 710000}}) {
      diary.RecordMeasurement(Measured(test::Day(2026, 5, day), weight), test::kToday);
    }
  }
  StartUpShown();
  QWidget* window = OpenWeightOfMay();
  auto* table = Find<QTableView>(window, "WeightTable");
  const auto rows = [table] { return TableRows(table); };
  const QStringList recorded = {"12.05.2026 | 72 | 175 | 30 | 23,5 | Норма",
                                "13.05.2026 | 71,5 | 175 | 30 | 23,3 | Норма",
                                "14.05.2026 | 71 | 175 | 30 | 23,1 | Норма"};
  QCOMPARE(rows(), recorded);
  const auto cell = [table](int row, int column) { return table->model()->index(row, column); };

  // A figure typed in place: a number is kept, and the index and class
  // follow; anything else gets a message naming the field and changes
  // nothing.
  QStringList messages;
  {
    ModalScript script({{kBox, [&messages](QWidget* box) {
                           messages.append(BoxText(box));
                           AnswerBox(box);
                         }}});
    table->model()->setData(cell(1, 1), QStringLiteral("abc"));
    QTRY_VERIFY(script.Done());
  }
  QCOMPARE(messages, QStringList({"Вес: «abc» — не число."}));
  QTRY_COMPARE(rows(), recorded);
  table->model()->setData(cell(1, 1), QStringLiteral("90,5"));
  QTRY_COMPARE(rows()[1], "13.05.2026 | 90,5 | 175 | 30 | 29,5 | Ожирение I степени");
  const Date thirteenth = test::Day(2026, 5, 13);
  QCOMPARE(Diary(diaryPath_).Measurements(thirteenth, thirteenth)[0].weight, Decimal4{905000});
  // A date moves the row where its day is.
  table->model()->setData(cell(0, 0), QDate(2026, 5, 20));
  QTRY_COMPARE(rows()[2], "20.05.2026 | 72 | 175 | 30 | 23,5 | Норма");

  // Delete on a row; then each edit undone and made again by the keys, on
  // this page alone. The keys work in the active window, which the box
  // took for a while.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  table->setFocus();
  table->setCurrentIndex(cell(0, 0));
  QTest::keyClick(table, Qt::Key_Delete);
  QCOMPARE(rows(), QStringList({"14.05.2026 | 71 | 175 | 30 | 23,1 | Норма",
                                "20.05.2026 | 72 | 175 | 30 | 23,5 | Норма"}));
  QVERIFY(!Find<QAction>(window, "UndoEdit")->isEnabled());
  for (int step = 0; step < 3; ++step) QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(rows(), recorded);
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(rows()[1], "13.05.2026 | 90,5 | 175 | 30 | 29,5 | Ожирение I степени");
  QVERIFY(Find<QAction>(window, "RedoWeightEdit")->isEnabled());

  // Closing the window ends what can be undone.
  window->close();
  OpenWeightOfMay();
  QVERIFY(!Find<QAction>(window, "UndoWeightEdit")->isEnabled());
  QVERIFY(!Find<QAction>(window, "RedoWeightEdit")->isEnabled());
}

void WeightWindowsTest::chartReadsPointByPointAndSavesUnderItsTitle() {
  {
    Diary diary(diaryPath_);
    // The 8th counts in the average of the period's first days.
    diary.RecordMeasurement(Measured(test::Day(2026, 4, 28), 740000), test::kToday);
    diary.RecordMeasurement(Measured(test::Day(2026, 5, 1), 720000), test::kToday);
    diary.RecordMeasurement(Measured(test::Day(2026, 5, 3), 710000), test::kToday);
  }
  StartUpShown();
  QWidget* window = OpenWeightOfMay();
  auto* chart = Find<WeightChartView>(window, "WeightChart");
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(chart);
  QCOMPARE(list->role(), QAccessible::List);
  QCOMPARE(list->childCount(), 2);
  QCOMPARE(list->child(0)->text(QAccessible::Name), "1 мая 2026: 72 кг, в среднем за 7 дней 73 кг");
  QCOMPARE(list->child(1)->text(QAccessible::Name),
           "3 мая 2026: 71 кг, в среднем за 7 дней 72,3333 кг");
  QCOMPARE(list->child(1)->text(QAccessible::Description), "Норма");
  QCOMPARE(list->text(QAccessible::Description),
           "Зоны ИМТ для роста 175 см и возраста 30, как в последнем измерении периода");

  // The keys move from point to point; Enter makes its row current.
  chart->setFocus();
  QTest::keyClick(chart, Qt::Key_Home);
  QCOMPARE(chart->CurrentPoint(), 0);
  QVERIFY(list->child(0)->state().focused);
  QTest::keyClick(chart, Qt::Key_Return);
  QCOMPARE(Find<QTableView>(window, "WeightTable")->currentIndex().row(), 0);
  QTest::keyClick(chart, Qt::Key_End);
  QCOMPARE(chart->CurrentPoint(), 1);

  // Saved under its title, which is also the SVG's; the PNG as drawn.
  const QString title = WeightChartTitle(QDate(2026, 5, 1), QDate(2026, 5, 31));
  QCOMPARE(title, "Вес: 1–31 мая 2026");
  QTemporaryDir directory;
  const QString svg = directory.filePath(QStringLiteral("вес.svg"));
  SaveChartSvg(ExportWeightChart(*chart, title), svg);
  QFile svgFile(svg);
  QVERIFY(svgFile.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(svgFile.readAll());
  QVERIFY(text.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")));
  QVERIFY(text.contains(QStringLiteral("Норма")));
  const QString png = directory.filePath(QStringLiteral("вес.png"));
  SaveChartPng(ExportWeightChart(*chart, title), png);
  QCOMPARE(QImage(png).width(), 2 * kChartExportWidth);
  // On paper: its title the first line of the page.
  const QString pdf = directory.filePath(QStringLiteral("вес.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  PrintChart(ExportWeightChart(*chart, title), &printer);
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  QVERIFY(pdftotext.waitForFinished(30000));
  QCOMPARE(QString::fromUtf8(pdftotext.readAllStandardOutput()).section(u'\n', 0, 0), title);

  // Its actions are the chart's context menu, enabled with its figures.
  QStringList actions;
  for (const QAction* action : chart->actions()) {
    actions.append(action->objectName() + (action->isEnabled() ? "" : " (disabled)"));
  }
  QCOMPARE(actions, QStringList({"PrintChart", "SaveChartPng", "SaveChartSvg"}));
}

void WeightWindowsTest::personalDataFilledAtStartUpOnlyWhenRemembered() {
  const QStringList empty = {"", "", "", "Подробнее в справке", "", "", ""};
  // Nothing recorded yet: Ctrl+L says so.
  StartUpShown();
  QStringList boxes;
  {
    ModalScript script({{kBox, [&boxes](QWidget* box) {
                           boxes.append(BoxText(box));
                           AnswerBox(box);
                         }}});
    Activate();
    QTest::keyClick(windows_.mainWindow.get(), Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(script.Done());
  }
  QCOMPARE(boxes, QStringList({"В дневнике ещё нет личных данных. Они записываются вместе с едой, "
                               "если указаны на вкладке калькулятора, и с измерениями веса на "
                               "вкладке «ИМТ»."}));
  QCOMPARE(PersonalFields(), empty);
  windows_ = {};

  {
    Diary diary(diaryPath_);
    RecordedMeal lunch =
        test::Meal(test::Day(2026, 5, 13), "Обед", {test::Food(test::Product("Суп", 30), "250")},
                   {"25", "70,5", "Мужской", 0, 1});
    diary.Record(lunch, test::kToday);
    diary.RecordMeasurement(Measured(kDay, 720000, 1800000, 260000), test::kToday);
  }
  const QStringList filled = {"26", "72", "Мужской", "2-я группа", "72", "180", "26"};

  // Off by default: the fields start empty, and Ctrl+L fills them at once.
  StartUpShown();
  QVERIFY(!Control<QAction>("RememberPersonalData")->isChecked());
  QCOMPARE(PersonalFields(), empty);
  Activate();
  QTest::keyClick(windows_.mainWindow.get(), Qt::Key_L, Qt::ControlModifier);
  QCOMPARE(PersonalFields(), filled);
  windows_ = {};
  StartUpShown();
  QCOMPARE(PersonalFields(), empty);

  // On: kept in the settings, and nothing else with it; every start fills.
  Control<QAction>("RememberPersonalData")->trigger();
  QCOMPARE(Settings(), "vitogram-settings 1\npersonal.remember=1\n");
  windows_ = {};
  // The diary's folder: its files, and the diary's bytes.
  const auto diaryFolder = [this] {
    const QString path = QString::fromStdString(diaryPath_.string());
    QFile file(path);
    return std::pair(QFileInfo(path).dir().entryList(QDir::Files),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  };
  const auto before = diaryFolder();
  StartUpShown();
  QVERIFY(Control<QAction>("RememberPersonalData")->isChecked());
  QCOMPARE(PersonalFields(), filled);
  // Read at start-up as the file stands: not a byte of it changed.
  QCOMPARE(diaryFolder(), before);

  // A file at the diary's place that is no diary: said, the fields left
  // empty, the file as it was.
  const auto writeDiary = [this](const QByteArray& bytes) {
    QFile file(QString::fromStdString(diaryPath_.string()));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
  };
  windows_ = {};
  QVERIFY(writeDiary("заметки, а не дневник"));
  const auto foreign = diaryFolder();
  {
    ModalBoxAnswerer answerer;
    StartUpShown();
    // Beside the own foods' box, one of its own.
    QTRY_COMPARE(answerer.boxes().size(), 2);
    const QString text = answerer.boxes().front().text;
    QVERIFY2(text.startsWith("Личные данные не подставлены: Файл «" +
                             QString::fromStdString(diaryPath_.string()) +
                             "» не является дневником Витограма"),
             qPrintable(text));
  }
  QCOMPARE(PersonalFields(), empty);
  QCOMPARE(diaryFolder(), foreign);
  windows_ = {};
  QVERIFY(writeDiary(before.second));
  StartUpShown();
  QCOMPARE(PersonalFields(), filled);

  // Off again.
  Control<QAction>("RememberPersonalData")->trigger();
  windows_ = {};
  StartUpShown();
  QCOMPARE(PersonalFields(), empty);
}

}  // namespace vitogram

int main(int argc, char** argv) {
  vitogram::PrepareWindowTestEnvironment(VITOGRAM_UI_FIXTURES "/screens/large.json");
  QApplication application(argc, argv);
  vitogram::WeightWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "weight_test.moc"
