// Absurd composition files met through the program's real windows: the
// loading message names the fault without echoing megabytes, the window opens
// with what was loaded, and a full catalogue of the longest names is pressed
// with every row filled.

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <memory>
#include <string>

#include "app/productlist.h"
#include "app/startup.h"
#include "app/tests/testsupport.h"
#include "catalogue/loader.h"

namespace vitogram {
namespace {

constexpr std::size_t kTenMegabytes = 10 << 20;

// A Windows-1251 composition line: the name, a code, 27 values of 0 and the
// energy, with `water` in the water column.
std::string ProductLine(const std::string& name, const std::string& water = "0",
                        const std::string& energy = "0") {
  std::string line = name + "\t1\t" + water;
  for (std::size_t column = kFirstValueColumn + 1; column + 1 < kColumnCount; ++column)
    line += "\t0";
  return line + "\t" + energy + "\r\n";
}

QStringList Lines(const QTextDocument* document) {
  QStringList lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    lines.append(block.text());
  return lines;
}

}  // namespace

class WindowRobustnessTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    watchdog_ = std::make_unique<Watchdog>(120);
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(directory_->path()));
  }
  void cleanup() {
    windows_ = {};
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    directory_.reset();
    watchdog_.reset();
  }

  void tenMegabyteBadNumber();
  void tenMegabyteName();
  void everyRowOfTheLongestNamesPressed();

 private:
  // Writes the twelve files, `contents` for the first ones, the rest empty.
  void WriteFiles(const std::vector<std::string>& contents) {
    for (std::size_t group = 0; group < kGroupCount; ++group) {
      QFile file(directory_->filePath(QString::fromUtf8(ProductFiles[group].file)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      if (group < contents.size()) {
        const std::string& bytes = contents[group];
        QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
      }
    }
  }
  void StartUpShown() {
    windows_ = StartUp();
    QVERIFY(QTest::qWaitForWindowExposed(windows_.mainWindow.get()));
  }
  template <class T>
  T* Control(const char* name) {
    T* found = windows_.mainWindow->findChild<T*>(QLatin1String(name));
    if (!found) qFatal("no control %s", name);
    return found;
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
  Windows windows_;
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
  for (const ProductGroup& group : ProductFiles) {
    QAbstractItemModel* model =
        Control<ProductListEditor>(std::string(group.list).c_str())->model();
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
