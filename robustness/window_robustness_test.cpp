// Absurd composition files met through the program's real windows: the
// loading message names the fault without echoing megabytes, the window opens
// with what was loaded, and a full catalogue of the longest names is pressed
// with every row filled. And the diary's failures met there: a file that is
// no diary at its place, a data folder that cannot be written.

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/calorie/productlist.h"
#include "app/diary/diarydates.h"
#include "app/kit/productgroups.h"
#include "app/shell/startup.h"
#include "catalogue/loader.h"
#include "diary/diary.h"
#include "testing/composition_files.h"
#include "testing/diary_records.h"
#include "testing/window_testing.h"

namespace vitogram {
namespace {

constexpr std::size_t kTenMegabytes = 10 << 20;

// A composition line with `water` and `energy` in their columns.
std::string ProductLine(const std::string& name, const std::string& water = "0",
                        const std::string& energy = "0") {
  return test::ProductLine(name, {{kFirstValueColumn, water}, {kColumnCount - 1, energy}}) + "\r\n";
}

}  // namespace

class WindowRobustnessTest : public QObject, public ProgramUnderTest {
  Q_OBJECT

 private slots:
  void init() {
    watchdog_ = std::make_unique<Watchdog>(120);
    directory_ = std::make_unique<QTemporaryDir>();
    catalogue_ = directory_->path().toStdString();
  }
  void cleanup() {
    windows_ = {};
    directory_.reset();
    dataHome_.reset();
    watchdog_.reset();
  }

  void tenMegabyteBadNumber();
  void tenMegabyteName();
  void everyRowOfTheLongestNamesPressed();
  void aFileThatIsNoDiaryIsLeftAsItIs();
  void aReadOnlyDataFolderKeepsTheMealInTheLists();

 private:
  // Writes the twelve files, `contents` for the first ones, the rest empty.
  void WriteFiles(const std::vector<std::string>& contents) {
    std::map<std::size_t, std::string> files;
    for (std::size_t group = 0; group < contents.size(); ++group) files[group] = contents[group];
    test::WriteCompositionFiles(catalogue_, files);
  }
  // The loading message the window showed before it opened, and that the
  // window then opened with the milk loaded and the eggs not.
  void ExpectLoadingStoppedAfterMilk(const ModalBoxAnswerer& answerer, const QString& message) {
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes().front().text, message);
    QVERIFY(!answerer.boxes().front().mainWindowVisible);
    QVERIFY(windows_.mainWindow->isVisible());
    auto* milk = Control<ProductListEditor>("MilkSelect");
    QCOMPARE(milk->Rows().RowCount(), 1);
    QCOMPARE(milk->Rows().Key(0), "milk");
    QCOMPARE(Control<ProductListEditor>("EggSelect")->Rows().Key(0), "");
  }

  // Milk of 60 kcal per 100 g, the diary's folder in a scratch directory, and
  // the program started with 200 g of milk typed for a man of 25.
  std::filesystem::path StartWithAMeal() {
    WriteFiles({ProductLine("milk", "88", "60")});
    dataHome_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
    StartUpShown();
    Control<QLineEdit>("age")->setText(QStringLiteral("25"));
    Control<QLineEdit>("vashves")->setText(QStringLiteral("70"));
    Control<QComboBox>("pol")->setCurrentIndex(0);
    TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("200"));
    return std::filesystem::path(dataHome_->path().toStdString()) / "vitogram" / "diary.sqlite";
  }
  void Trigger(const char* action) { Control<QAction>(action)->trigger(); }

  std::unique_ptr<Watchdog> watchdog_;
  std::unique_ptr<QTemporaryDir> directory_;
  std::unique_ptr<QTemporaryDir> dataHome_;
};

void WindowRobustnessTest::tenMegabyteBadNumber() {
  WriteFiles({ProductLine("milk") + ProductLine("whey", std::string(kTenMegabytes, '9') + "x"),
              ProductLine("egg")});
  ModalBoxAnswerer answerer;
  StartUpShown();
  ExpectLoadingStoppedAfterMilk(
      answerer, "'" + QString(100, u'9') + u'\u2026' + "' is not a valid floating point value.");
}

void WindowRobustnessTest::tenMegabyteName() {
  WriteFiles(
      {ProductLine("milk") + ProductLine(std::string(kTenMegabytes, 'n')), ProductLine("egg")});
  ModalBoxAnswerer answerer;
  StartUpShown();
  ExpectLoadingStoppedAfterMilk(
      answerer, "Файл cmilk.txt, строка 2: название продукта длиннее 255 символов.");
}

void WindowRobustnessTest::everyRowOfTheLongestNamesPressed() {
  // 2000 names of 255 Cyrillic letters (two bytes each once decoded), told
  // apart by their last digits, each product of 1 kcal per 100 g.
  std::vector<std::string> files(kGroupCount);
  QStringList names;
  for (std::size_t product = 0; product < kProductBaseSize; ++product) {
    const std::string number = std::to_string(product);
    const std::string name = std::string(kMaxNameLength - number.size(), '\xFF') + number;
    files[product * kGroupCount / kProductBaseSize] += ProductLine(name, "0", "1");
    names.append(QString(qsizetype(name.size() - number.size()), u'я') +
                 QString::fromStdString(number));
  }
  WriteFiles(files);
  ModalBoxAnswerer answerer;
  StartUpShown();
  QVERIFY(answerer.boxes().isEmpty());

  Control<QLineEdit>("age")->setText(QStringLiteral("25"));
  Control<QLineEdit>("vashves")->setText(QStringLiteral("70"));
  Control<QComboBox>("pol")->setCurrentIndex(0);
  Control<QComboBox>("active")->setCurrentIndex(1);
  int rows = 0;
  for (const ProductGroupView& group : kProductGroupViews) {
    QAbstractItemModel* model = Control<ProductListEditor>(group.listName)->model();
    for (int row = 0; row < model->rowCount(); ++row, ++rows)
      QVERIFY(model->setData(model->index(row, 1), QStringLiteral("100"), Qt::EditRole));
  }
  QCOMPARE(rows, int(kProductBaseSize));
  QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton);

  QVERIFY(answerer.boxes().isEmpty());
  const QStringList lines = Lines(Control<QTextEdit>("CaloriOtchet")->document());
  QCOMPARE(lines.size(), 79);
  QCOMPARE(lines[2], "Продукты: " + names.join(QStringLiteral(", ")));
  QCOMPARE(lines[4], "Общая калорийность:   2000 ккал");
}

void WindowRobustnessTest::aFileThatIsNoDiaryIsLeftAsItIs() {
  const std::filesystem::path place = StartWithAMeal();
  std::filesystem::create_directories(place.parent_path());
  std::string noise(8192, '\0');
  std::mt19937 random(22);
  for (char& byte : noise) byte = static_cast<char>(random());
  { std::ofstream(place, std::ios::binary) << noise; }
  QStringList messages;
  const auto note = [&messages](QWidget* box) {
    messages.append(BoxText(box));
    AnswerBox(box);
  };
  {
    ModalScript script({{"QMessageBox", note}, {"QMessageBox", note}});
    Trigger("RecordMeal");
    Trigger("OpenDiary");
    QVERIFY(script.Done());
  }
  const QString message = QStringLiteral("Файл ") + QString::fromStdString(Quoted(place)) +
                          QStringLiteral(" не является дневником Витограма; он оставлен как есть.");
  QCOMPARE(messages, QStringList({message, message}));
  QVERIFY(!windows_.mainWindow->findChild<QWidget*>(QStringLiteral("DiaryWindow")));

  // The calculator goes on; the file and its folder are as they were.
  QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton);
  QCOMPARE(Lines(Control<QTextEdit>("CaloriOtchet")->document())[4],
           "Общая калорийность:   120 ккал");
  QCOMPARE(test::Bytes(place), noise);
  QCOMPARE(std::distance(std::filesystem::directory_iterator(place.parent_path()), {}), 1);
}

void WindowRobustnessTest::aReadOnlyDataFolderKeepsTheMealInTheLists() {
  const std::filesystem::path place = StartWithAMeal();
  const QString folder = dataHome_->path();
  // Root writes anywhere: the record is then tried as the user nobody.
  const bool root = ::geteuid() == 0;
  ::chmod(folder.toLocal8Bit().constData(), 0555);
  QString message;
  {
    ModalScript script({{"vitogram::RecordMealDialog",
                         [root](QWidget* dialog) {
                           if (root && ::seteuid(65534) != 0) qFatal("cannot become nobody");
                           ClickButton(dialog, QStringLiteral("Записать"));
                         }},
                        {"QMessageBox", [root, &message](QWidget* box) {
                           if (root && ::seteuid(0) != 0) qFatal("cannot become root again");
                           message = BoxText(box);
                           AnswerBox(box);
                         }}});
    Trigger("RecordMeal");
    QVERIFY(script.Done());
  }
  ::chmod(folder.toLocal8Bit().constData(), 0700);
  const QString diary = QString::fromStdString(Quoted(place));
  QVERIFY2(message.startsWith(QStringLiteral("Не удалось ")) && message.contains(diary) &&
               message.endsWith(QStringLiteral(": нет прав на запись.")),
           qPrintable(message));
  QVERIFY(!std::filesystem::exists(place.parent_path()));

  // The meal is still in the lists, and is recorded once the folder can be
  // written.
  QCOMPARE(Control<ProductListEditor>("MilkSelect")->Rows().Amount(0), "200");
  ModalScript again({{"vitogram::RecordMealDialog",
                      [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Записать")); }}});
  Trigger("RecordMeal");
  QVERIFY(again.Done());
  QCOMPARE(Diary(place).Day(ToDiaryDate(QDate::currentDate())).size(), 1u);
}

}  // namespace vitogram

int main(int argc, char** argv) {
  // The files write decimals with a comma, which the program takes from the
  // regional settings.
  qputenv("LC_ALL", "ru_RU.UTF-8");
  vitogram::UseOwnUserFolders();
  QApplication application(argc, argv);
  vitogram::WindowRobustnessTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_robustness_test.moc"
