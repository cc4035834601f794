// Absurd composition files met through the program's real windows: the
// loading message names the fault without echoing megabytes, the window opens
// with what was loaded, and a full catalogue of the longest names is pressed
// with every row filled.

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <map>
#include <memory>
#include <string>

#include "app/productgroups.h"
#include "app/productlist.h"
#include "app/startup.h"
#include "catalogue/loader.h"
#include "testing/composition_files.h"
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
    watchdog_.reset();
  }

  void tenMegabyteBadNumber();
  void tenMegabyteName();
  void everyRowOfTheLongestNamesPressed();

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
    QCOMPARE(milk->RowCount(), 1);
    QCOMPARE(milk->Key(0), "milk");
    QCOMPARE(Control<ProductListEditor>("EggSelect")->Key(0), "");
  }

  std::unique_ptr<Watchdog> watchdog_;
  std::unique_ptr<QTemporaryDir> directory_;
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

}  // namespace vitogram

int main(int argc, char** argv) {
  // The files write decimals with a comma, which the program takes from the
  // regional settings.
  qputenv("LC_ALL", "ru_RU.UTF-8");
  QApplication application(argc, argv);
  vitogram::WindowRobustnessTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_robustness_test.moc"
