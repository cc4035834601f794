/*
 * Carries the diary's commands from an action's trigger to the diary, and their results back to
 * the two tabs and the diary window. The actions exist from construction, while the diary is
 * opened by OpenedDiary at the first command that needs it. Recording keeps one order: check the
 * typed texts, open the diary, ask in a dialog, write, reload the diary window, show a notice. An
 * export outlasts its command: the reader answers later through signals, and exportProgress_ is
 * set only until that answer. Refusals are thrown as DiaryError and leave a triggered command
 * through the RunHandler call around it.
 */
#include "app/shell/diarycommands.h"

#include <chrono>
#include <cstdlib>

#include <QAction>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include "app/bmi/bmitab.h"
#include "app/calorie/calorietab.h"
#include "app/diary/diarydates.h"
#include "app/diary/diaryreader.h"
#include "app/diary/diarywindow.h"
#include "app/diary/exportrangedialog.h"
#include "app/diary/recordmealdialog.h"
#include "app/diary/recordweightdialog.h"
#include "app/kit/errordisplay.h"
#include "app/kit/notices.h"
#include "app/kit/productgroups.h"
#include "app/kit/userfolders.h"
#include "app/kit/usersettings.h"
#include "app/kit/utf8.h"
#include "diary/csv_export.h"
#include "diary/location.h"
#include "diary/meal_lists.h"
#include "diary/personal_data.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

namespace diary_commands_names {
// Object names of the actions and boxes, kept apart from the Russian texts so that rewording a
// text leaves them alone. They are read with QLatin1String and so must stay within Latin-1.
constexpr char kRecord[] = "RecordMeal";
constexpr char kFill[] = "FillPersonalData";
constexpr char kRemember[] = "RememberPersonalData";
constexpr char kNothingToFillBox[] = "NothingToFill";
constexpr char kOpen[] = "OpenDiary";
constexpr char kExport[] = "ExportDiary";
constexpr char kBackup[] = "BackupDiary";
constexpr char kRestore[] = "RestoreDiary";
constexpr char kRestoreBox[] = "RestoreConfirmation";
constexpr char kRepeatBox[] = "RepeatMissingFoods";
constexpr char kRepeatChoiceBox[] = "RepeatAddOrReplace";
constexpr char kRepeatLargeBox[] = "RepeatLargeAmounts";
constexpr char kRestoredBox[] = "RestoreDone";
constexpr char kExportLeftBox[] = "ExportLeftDays";
constexpr char kExportProgress[] = "ExportProgress";
}  // namespace diary_commands_names

// Shared by backup and restore, so a copy saved under the suggested .sqlite name is listed when
// the user looks for it to restore.
const QString kDiaryFilter = QStringLiteral("Дневник Витограма (*.sqlite);;Все файлы (*)");

// An export that ends sooner shows no progress.
constexpr int kExportMoment = 400;

// Goes through QFile's file name encoding, the one Qt itself opens files with. FileName below
// makes the opposite trip with decodeName; the two must stay a pair, or names with Cyrillic
// letters would not survive.
std::filesystem::path FromQString(const QString& file) {
  return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// Uses the same Quoted form as the refusal in RefuseTheDiaryItself, so a path looks alike in
// questions, results and errors.
QString Shown(const std::filesystem::path& path) {
  return FromUtf8(Quoted(path));
}

// Returns only after the user has closed the box. The plain text format matters because file and
// product names are put into `text`: under Qt's automatic detection a name holding tags could be
// shown as markup.
void ShowInformation(QWidget* parent, const char* name, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
  box.setObjectName(QLatin1String(name));
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// A day as the signs and questions name it: «19 декабря», with its year
// when that is not this one.
QString DayText(Date date) {
  const QDate day = ToQDate(date);
  // The year is compared with the current one at each call: in 2026 a record of 19 December 2025
  // reads «19 декабря 2025».
  const bool thisYear = day.year() == QDate::currentDate().year();
  return QLocale(QLocale::Russian)
      .toString(day, thisYear ? QStringLiteral("d MMMM") : QStringLiteral("d MMMM yyyy"));
}

QString FileName(const std::filesystem::path& file) {
  return QFileInfo(QFile::decodeName(file.c_str())).fileName();
}

}  // namespace

// The initialisers only keep references and read one setting. CreateActions must come after them,
// since it reads settings_ and ties the actions to window_; the diary is not opened here.
DiaryCommands::DiaryCommands(const Catalogue& catalogue, char separator, CalorieTab& tab,
                             BmiTab& bmiTab, UserSettings& settings, QWidget* window)
    : QObject(window),
      catalogue_(catalogue),
      separator_(separator),
      tab_(tab),
      bmiTab_(bmiTab),
      settings_(settings),
      window_(window),
      clearAfterRecord_(ClearAfterRecord(settings)) {
  CreateActions();
}

// Both objects work on the diary that diary_ owns. Left to QObject's parent ownership, the reader
// would be deleted only in the base class's destructor, after the member diary_ is already gone.
// Deleting a null pointer does nothing, so a run that never opened the diary or its window passes
// through here too.
DiaryCommands::~DiaryCommands() {
  // The window reads the diary to its end, and so does the reader.
  delete diaryWindow_;
  delete reader_;
}

void DiaryCommands::CreateActions() {
  // Makes a plain command: a trigger runs the given member function inside RunHandler, with
  // window_ as its parent for messages. The commands can therefore throw instead of showing each
  // failure themselves. The remember action is built separately, because it has a state and passes
  // that state on.
  const auto action = [this](const char* name, const QString& text, void (DiaryCommands::*run)()) {
    auto* made = new QAction(text, this);
    made->setObjectName(QLatin1String(name));
    connect(made, &QAction::triggered, this,
            [this, run] { RunHandler(window_, [this, run] { (this->*run)(); }); });
    return made;
  };
  recordAction_ = action(diary_commands_names::kRecord, QStringLiteral("Записать в дневник…"),
                         &DiaryCommands::Record);
  recordAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  openAction_ =
      action(diary_commands_names::kOpen, QStringLiteral("Дневник"), &DiaryCommands::OpenDiary);
  openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  exportAction_ = action(diary_commands_names::kExport, QStringLiteral("Экспорт…"),
                         &DiaryCommands::ExportDiary);
  backupAction_ = action(diary_commands_names::kBackup, QStringLiteral("Резервная копия…"),
                         &DiaryCommands::BackupDiary);
  restoreAction_ = action(diary_commands_names::kRestore, QStringLiteral("Восстановить…"),
                          &DiaryCommands::RestoreDiary);
  fillAction_ = action(diary_commands_names::kFill, QStringLiteral("Подставить мои данные"),
                       &DiaryCommands::FillOrSayWhyNot);
  fillAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  fillAction_->setToolTip(
      QStringLiteral("Вписать возраст, вес, пол, активность и рост из последних записей дневника"));
  rememberAction_ = new QAction(QStringLiteral("Помнить мои данные"), this);
  rememberAction_->setObjectName(QLatin1String(diary_commands_names::kRemember));
  rememberAction_->setCheckable(true);
  // Set before toggled is connected below. In the other order, restoring a stored "on" would call
  // Remember and write the settings back at every start.
  rememberAction_->setChecked(ReadRememberPersonalData(settings_.Values()));
  rememberAction_->setToolTip(
      QStringLiteral("При каждом запуске вписывать данные из последних записей дневника"));
  connect(rememberAction_, &QAction::toggled, this, &DiaryCommands::Remember);
}

QList<QAction*> DiaryCommands::RecordingActions() const {
  return {recordAction_, openAction_};
}

QList<QAction*> DiaryCommands::FileActions() const {
  return {exportAction_, backupAction_, restoreAction_};
}

QList<QAction*> DiaryCommands::PersonalDataActions() const {
  return {fillAction_, rememberAction_};
}

// Returns a message instead of throwing, so that a diary that can't be read does not stop the
// caller. An empty result means that the setting is off or that the reading succeeded, even when
// the diary held nothing to fill in, since the result of Fill is dropped here.
std::string DiaryCommands::FillIfRemembered() {
  if (!rememberAction_->isChecked()) return {};
  try {
    // Read as it stands: the diary is opened, and an older one brought up
    // to date, only by a command.
    Fill(ReadNewestPersonalData(DiaryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                                separator_));
  } catch (const std::exception& failure) {
    return std::string("Личные данные не подставлены: ") + failure.what();
  }
  return {};
}

// Unlike FillIfRemembered, this goes through OpenedDiary, so it may open the diary, and failures
// reach the caller as exceptions.
bool DiaryCommands::FillPersonalData() {
  return Fill(OpenedDiary().NewestPersonalData(separator_));
}

// Hands one person's data to both tabs. An absent text is passed on as an empty one and an absent
// activity as -1, because the tabs take plain values and not optionals. With only a weight of 70
// stored, the BMI tab gets "70", "" and "".
bool DiaryCommands::Fill(const RememberedPerson& person) {
  tab_.FillPerson({person.age.value_or(""), person.weight.value_or(""), person.sex.value_or(""),
                   person.sexIndex, person.activityIndex.value_or(-1)});
  bmiTab_.Fill({person.weight.value_or(""), person.height.value_or(""), person.age.value_or("")});
  // False when no field differs from a default record, which is how FillOrSayWhyNot learns that
  // the diary had nothing to offer.
  return person != RememberedPerson{};
}

void DiaryCommands::FillOrSayWhyNot() {
  if (FillPersonalData()) return;
  ShowInformation(window_, diary_commands_names::kNothingToFillBox,
                  QStringLiteral("Подставить мои данные"),
                  QStringLiteral("В дневнике ещё нет личных данных. Они записываются вместе с "
                                 "едой, если указаны на вкладке калькулятора, и с измерениями "
                                 "веса на вкладке «ИМТ»."));
}

void DiaryCommands::Remember(bool on) {
  // Works on a copy of the values, so a failed save leaves the change out of the settings this run
  // goes on using.
  SettingsValues values = settings_.Values();
  StoreRememberPersonalData(on, values);
  try {
    settings_.Save(values);
  } catch (const SettingsError& failure) {
    // Not kept: the menu shows the setting as it stands.
    const QSignalBlocker quiet(rememberAction_);
    // The toggled signal comes only with a change, so `!on` is the state before the click. Unless
    // signals are blocked, setting it back would call Remember again and try a second save.
    rememberAction_->setChecked(!on);
    ShowDefaultError(window_, failure.what());
  }
}

// The choice is kept even while there is no diary window: OpenDiary passes norms_ to the window
// when it creates it, and later changes reach the window from here.
void DiaryCommands::SetNormsChoice(const NormsChoice& norms) {
  norms_ = norms;
  if (diaryWindow_) diaryWindow_->SetNormsChoice(norms_);
}

// The one place that opens the diary; later calls return the same object. If opening throws,
// diary_ stays null and the next command tries again. The reader is made right after the diary,
// and its signals are connected once for the whole run.
Diary& DiaryCommands::OpenedDiary() {
  if (!diary_) {
    // The environment is read here, when the diary is first needed.
    diary_ = std::make_unique<Diary>(DiaryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    reader_ = new DiaryReader(*diary_, this);
    // The reader's finished check is handed back to the diary along with the number of the opening
    // it was started for.
    connect(reader_, &DiaryReader::Checked, this,
            [this](quint64 opening) { diary_->TakeCheck(opening); });
    // Progress can still arrive when no box is there, so the pointer is tested each time.
    connect(reader_, &DiaryReader::ExportProgressed, this, [this](int thousandths) {
      if (exportProgress_) exportProgress_->setValue(thousandths);
    });
    // Once the command that opened it is done.
    QTimer::singleShot(0, this, [this] {
      // An opening number of zero means that no check is started. The zero timer runs this from
      // the event loop, and with `this` as its context it is dropped if the commands are destroyed
      // first.
      if (const std::uint64_t opening = diary_->Opening()) reader_->Check(opening);
    });
  }
  return *diary_;
}

std::vector<RecordedFood> DiaryCommands::FoodsInTheLists() const {
  return FoodsToRecord(catalogue_, tab_.Calculator().Gather(separator_));
}

// One action and one shortcut serve both tabs. Visibility is asked relative to window_, so the
// answer depends on the tab in front and not on whether the window itself is shown or minimised.
void DiaryCommands::Record() {
  // The tab in front is the one the command is for: a tab behind another
  // is hidden.
  bmiTab_.isVisibleTo(window_) ? RecordMeasurement() : RecordMeal();
}

// Records the typed weight, height and age. They are first checked against today's date, before
// the diary is opened; the dialog then returns the whole measurement, perhaps with another day,
// and it replaces the first one.
void DiaryCommands::RecordMeasurement() {
  const BmiTab::Texts typed = bmiTab_.Typed();
  const MeasurementTexts texts{typed.weight, typed.height, typed.age};
  // What the diary would refuse whatever the day is said before the dialog.
  Measurement measurement = ReadMeasurementTexts(texts, separator_);
  const QDate today = QDate::currentDate();
  measurement.date = ToDiaryDate(today);
  if (const std::optional<std::string> refusal =
          MeasurementRefusal(measurement, measurement.date)) {
    throw DiaryError(*refusal);
  }
  Diary& diary = OpenedDiary();
  RecordWeightDialog dialog(texts, measurement, separator_, today, window_);
  if (dialog.exec() != QDialog::Accepted) return;
  measurement = dialog.Chosen();
  // Whole seconds are kept, rounded down: 12:00:05.9 is recorded as 12:00:05. The time is that of
  // accepting the dialog, not of opening it.
  measurement.recordedAt =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  // The current day is read again instead of reusing `today`, because the dialog may have stood
  // open past midnight.
  diary.RecordMeasurement(measurement, ToDiaryDate(QDate::currentDate()));
  // The window exists only once the user has opened it; one created later reads the new record
  // anyway.
  if (diaryWindow_) diaryWindow_->Reload();
  ShowPassingNotice(window_, QStringLiteral("Записано: %1 кг, %2")
                                 .arg(FromUtf8(FormatDecimal(measurement.weight, separator_)),
                                      DayText(measurement.date)));
}

void DiaryCommands::RecordMeal() {
  // The press's rules and messages: an amount that is no number stops here.
  std::vector<RecordedFood> foods = FoodsInTheLists();
  // An empty meal is refused before the diary is opened or a dialog is shown.
  if (foods.empty()) throw DiaryError(std::string(kEmptyMealMessage));
  Diary& diary = OpenedDiary();
  RecordMealDialog dialog(foods, QDate::currentDate(), QTime::currentTime(), clearAfterRecord_,
                          window_);
  if (dialog.exec() != QDialog::Accepted) return;
  RecordedMeal meal;
  meal.date = dialog.MealDate();
  meal.name = dialog.MealName();
  meal.recordedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  meal.person = tab_.Person();
  meal.foods = std::move(foods);
  // Everything that changes the lists or the settings comes after this call. If the diary refuses
  // the meal, the exception leaves the typed amounts in place for another try.
  diary.Record(meal, ToDiaryDate(QDate::currentDate()));
  // The choice is the user's from this record on, in this run and after.
  clearAfterRecord_ = dialog.ClearAfterRecord();
  KeepClearAfterRecord(settings_, clearAfterRecord_);
  if (clearAfterRecord_) tab_.ClearAmounts();
  if (diaryWindow_) diaryWindow_->Reload();
  ShowPassingNotice(window_, QStringLiteral("Записано: %1, %2")
                                 .arg(FromUtf8(ShownText(meal.name, 40)), DayText(meal.date)));
}

void DiaryCommands::OpenDiary() {
  Diary& diary = OpenedDiary();
  // The window is created once and then only brought forward. Connecting inside this branch
  // matters too: a connection made at each opening would repeat a meal several times for one
  // request.
  if (!diaryWindow_) {
    diaryWindow_ = new DiaryWindow(diary, separator_, QDate::currentDate(), norms_, window_);
    connect(diaryWindow_, &DiaryWindow::RepeatRequested, this, &DiaryCommands::RepeatMeal);
  }
  diaryWindow_->show();
  diaryWindow_->raise();
  diaryWindow_->activateWindow();
}

// Asks for a range and a file, starts the export in the reader and returns while it is running.
// The rest happens in the handler of Exported.
void DiaryCommands::ExportDiary() {
  const Diary& diary = OpenedDiary();
  ExportRangeDialog range(QDate::currentDate(), window_);
  if (range.exec() != QDialog::Accepted) return;
  // Said before a file is asked for, and nothing is written.
  if (diary.DaysWithRecords(range.First(), range.Last()).empty() &&
      diary.Measurements(range.First(), range.Last()).empty()) {
    // Thrown only when the range has neither meals nor measurements; a range with nothing but
    // weights is still exported.
    throw DiaryError(NothingToExportMessage(range.First(), range.Last()));
  }
  // For 1 to 31 December 2026 the suggestion is «дневник-2026-12-01-2026-12-31.csv».
  const QString suggested =
      QStringLiteral("дневник-%1-%2.csv")
          .arg(FromUtf8(IsoDate(range.First())), FromUtf8(IsoDate(range.Last())));
  const std::optional<std::filesystem::path> target = AskFileToSave(
      QStringLiteral("Экспорт дневника"), QStringLiteral("Таблица CSV (*.csv)"), suggested);
  if (!target) return;
  // Must stand before the action is disabled. A refusal thrown after that would leave «Экспорт…»
  // unavailable, since only the handler of Exported enables it again.
  RefuseTheDiaryItself(*target);
  // Keeps a second export from starting from this action while one runs: there is one
  // exportProgress_, and a new box would overwrite the pointer to the first.
  exportAction_->setEnabled(false);
  // The scale is in thousandths, as the reader reports them: 250 stands for a quarter of the work.
  exportProgress_ = new QProgressDialog(QStringLiteral("Экспорт в файл %1…").arg(Shown(*target)),
                                        QStringLiteral("Отмена"), 0, 1000, window_);
  exportProgress_->setObjectName(QLatin1String(diary_commands_names::kExportProgress));
  exportProgress_->setWindowTitle(QStringLiteral("Экспорт дневника"));
  // The program stays in the user's hands meanwhile: a modal box would
  // also turn the event loop at every step shown.
  exportProgress_->setWindowModality(Qt::NonModal);
  exportProgress_->setMinimumDuration(kExportMoment);
  // With both off, the box does not close or start over at 1000; it goes when the reader says that
  // the export has ended.
  exportProgress_->setAutoClose(false);
  exportProgress_->setAutoReset(false);
  // Starts the clock by which the box decides whether to appear.
  exportProgress_->setValue(0);
  // Cancelling only asks the reader to stop. The action stays disabled until Exported arrives.
  connect(exportProgress_, &QProgressDialog::canceled, reader_, &DiaryReader::CancelExport);
  // Connected for this export alone.
  auto* ended = new QObject(exportProgress_);
  // `ended` is a child of the progress box, so this connection dies with the box. Connected to
  // `this` instead, the handlers of earlier exports would run again at the next one and report
  // their own files.
  connect(reader_, &DiaryReader::Exported, ended,
          [this, target = *target](const ExportOutcome& outcome) {
            // Deleted later, not at once: the box owns `ended`, whose deletion would destroy this
            // running handler and the `target` it holds. The pointer is cleared right away, so
            // late progress finds no box.
            exportProgress_->deleteLater();
            exportProgress_ = nullptr;
            exportAction_->setEnabled(true);
            ShowExported(target, outcome);
          });
  // Started last, when the handlers for progress, cancelling and the end are all in place.
  reader_->Export(range.First(), range.Last(), *target);
}

// Tells the user how an export ended. A failure comes first; an outcome with neither a failure nor
// a written file passes in silence. A complete file gets a passing notice, while days left out get
// a box that must be closed, as the file lacks them.
void DiaryCommands::ShowExported(const std::filesystem::path& target,
                                 const ExportOutcome& outcome) {
  if (!outcome.failure.isEmpty()) {
    ShowDefaultError(window_, outcome.failure.toStdString());
    return;
  }
  if (!outcome.written) return;
  if (outcome.left.empty()) {
    ShowPassingNotice(window_, QStringLiteral("Экспорт записан: ") + FileName(target));
    return;
  }
  QString days;
  for (const UnwritableDay& day : outcome.left) {
    days += u'\n' + FromUtf8(UnwritableDayMessage(day)) + u'.';
  }
  ShowInformation(window_, diary_commands_names::kExportLeftBox, QStringLiteral("Экспорт дневника"),
                  QStringLiteral("Файл %1 записан без этих дней:").arg(Shown(target)) + days);
}

void DiaryCommands::BackupDiary() {
  const Diary& diary = OpenedDiary();
  const QString suggested =
      QStringLiteral("дневник-%1.sqlite").arg(QDate::currentDate().toString(Qt::ISODate));
  const std::optional<std::filesystem::path> target =
      AskFileToSave(QStringLiteral("Резервная копия дневника"), kDiaryFilter, suggested);
  if (!target) return;
  // The diary's own files are ruled out before anything is written to the target.
  RefuseTheDiaryItself(*target);
  diary.Backup(*target);
  ShowPassingNotice(window_, QStringLiteral("Резервная копия сохранена: ") + FileName(*target));
}

// Each step can end the command before the diary is touched: no file chosen, a file refused by the
// check, or the question declined. Only Restore replaces the records.
void DiaryCommands::RestoreDiary() {
  Diary& diary = OpenedDiary();
  const std::optional<std::filesystem::path> chosen =
      AskFileToOpen(QStringLiteral("Восстановить дневник"), kDiaryFilter);
  if (!chosen) return;
  // A file that is no backup is refused before the user is asked.
  const Date today = ToDiaryDate(QDate::currentDate());
  diary.CheckRestorable(*chosen, today);
  if (!ConfirmRestore(*chosen)) return;
  const std::filesystem::path kept = diary.Restore(*chosen, today);
  if (diaryWindow_) {
    // The edits in the window belong to the records just replaced, so they are dropped before the
    // new ones are read.
    diaryWindow_->ForgetEdits();
    diaryWindow_->Reload();
  }
  emit DiaryRestored();
  QString done = QStringLiteral("Дневник восстановлен из файла ") + Shown(*chosen) + u'.';
  // Restore returns an empty path when there is no kept copy to name; the sentence about it is
  // then left out.
  if (!kept.empty()) done += QStringLiteral("\nПрежний дневник сохранён как ") + Shown(kept) + u'.';
  ShowInformation(window_, diary_commands_names::kRestoredBox,
                  QStringLiteral("Восстановить дневник"), done);
}

// Works out the copy's path only to show it in the question; nothing is written here. It reads
// diary_ directly, so the caller must have opened the diary, as RestoreDiary does.
bool DiaryCommands::ConfirmRestore(const std::filesystem::path& chosen) const {
  const std::filesystem::path kept =
      KeptCopyPath(diary_->Path(), ToDiaryDate(QDate::currentDate()));
  return Confirm(window_,
                 {diary_commands_names::kRestoreBox, QStringLiteral("Восстановить дневник"),
                  QStringLiteral("Заменить записи дневника записями из файла %1?\n\n"
                                 "Нынешний дневник не пропадёт: он будет сохранён рядом с "
                                 "собой как копия с сегодняшней датой, %2.")
                      .arg(Shown(chosen), Shown(kept)),
                  QStringLiteral("Восстановить"), false});
}

// Writes a recorded meal's amounts back into the lists. Foods found in the catalogue come as
// places with grams, the others as `missing`. AmountsToWrite asks the questions; no value means
// that the user cancelled, and then nothing is written or reported. An empty vector is different:
// there is nothing to write, but the missing foods are still named.
void DiaryCommands::RepeatMeal(const RecordedMeal& meal) {
  const MealRepeat repeat = RepeatInLists(tab_.Calculator(), meal.foods);
  tab_.FinishTyping();
  const std::optional<std::vector<AmountToRepeat>> amounts = AmountsToWrite(repeat);
  if (!amounts) return;
  if (!amounts->empty()) {
    for (const AmountToRepeat& amount : *amounts) {
      tab_.SetAmount(amount.place.group, amount.place.row, FromUtf8(amount.gramsText));
    }
    const ListPlace& first = amounts->front().place;
    // Sends the place of the first amount written, after all of them are in the lists.
    emit AmountsRepeated(first.group, first.row);
  }
  if (!repeat.missing.empty()) {
    QString missing;
    for (const RecordedFood& food : repeat.missing) {
      missing += QStringLiteral("\n«") + FromUtf8(ShownText(food.product.Name)) +
                 QStringLiteral("» (") + GroupName(food.group) + QStringLiteral("), ") +
                 FromUtf8(ShownText(food.gramsText)) + QStringLiteral(" г");
    }
    ShowInformation(window_, diary_commands_names::kRepeatBox, QStringLiteral("Повторить"),
                    QStringLiteral("Этих продуктов больше нет в каталоге, их граммы не вписаны в "
                                   "списки:") +
                        missing);
  }
  // The report follows the lists at once, as after «Посчитать».
  if (!amounts->empty()) tab_.Calculate();
}

// Settles what RepeatMeal may write. It asks whether to add or replace only when both the meal and
// the lists hold amounts, and then asks about unusually large ones. It changes the lists only at
// the very end, so cancelling either question leaves them as they were.
std::optional<std::vector<AmountToRepeat>> DiaryCommands::AmountsToWrite(const MealRepeat& repeat) {
  std::vector<AmountToRepeat> amounts = repeat.amounts;
  bool replacing = false;
  if (!amounts.empty() && tab_.FilledAmounts() > 0) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Повторить"),
                    QStringLiteral("В списках уже вписаны граммы. Прибавить к ним граммы этого "
                                   "приёма пищи или заменить ими всё, что вписано?"),
                    QMessageBox::NoButton, window_);
    box.setObjectName(QLatin1String(diary_commands_names::kRepeatChoiceBox));
    box.setTextFormat(Qt::PlainText);
    QPushButton* add = box.addButton(QStringLiteral("Добавить"), QMessageBox::AcceptRole);
    QPushButton* replace = box.addButton(QStringLiteral("Заменить"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Enter adds, which keeps what was typed. Escape and closing the box count as the cancel
    // button.
    box.setDefaultButton(add);
    box.setEscapeButton(cancel);
    FitTitle(box);
    box.exec();
    // The buttons are compared by pointer, because for buttons added with their own texts the
    // value returned by exec does not say which one was pressed.
    if (box.clickedButton() == add) {
      amounts = AddedToTheLists(
          amounts, [this](ListPlace place) { return tab_.Amount(place.group, place.row); },
          separator_);
    } else if (box.clickedButton() == replace) {
      // Only noted here; the question about large amounts can still cancel everything.
      replacing = true;
    } else {
      return std::nullopt;
    }
  }
  std::vector<RecordedFood> large;
  for (const AmountToRepeat& amount : amounts) {
    // Judges the amounts as they will be written, so after «Добавить» it is the changed amount
    // that counts, not the meal's own.
    if (!GramsNeedConfirming(amount.grams)) continue;
    // Only the name and the grams text are filled in, to give LargeGramsQuestion the records it
    // takes.
    RecordedFood& food = large.emplace_back();
    food.product.Name = amount.name;
    food.gramsText = amount.gramsText;
  }
  if (!large.empty() &&
      !Confirm(window_, {diary_commands_names::kRepeatLargeBox, QStringLiteral("Повторить"),
                         FromUtf8(LargeGramsQuestion("Вписать в списки", large)),
                         QStringLiteral("Вписать"), false})) {
    return std::nullopt;
  }
  // Replacing empties the lists first: nothing of what they held stays.
  if (replacing) tab_.ClearAmounts();
  return amounts;
}

std::optional<std::filesystem::path> DiaryCommands::AskFileToSave(const QString& title,
                                                                  const QString& filter,
                                                                  const QString& suggested) const {
  // The namespace is spelled out because this member function hides the free function of the same
  // name. No value means that no file was chosen, and the commands then end quietly.
  const std::optional<QString> file =
      vitogram::AskFileToSave(window_, FileKind::kDocument, title, filter, suggested);
  return file ? std::optional(FromQString(*file)) : std::nullopt;
}

std::optional<std::filesystem::path> DiaryCommands::AskFileToOpen(const QString& title,
                                                                  const QString& filter) const {
  const std::optional<QString> file =
      vitogram::AskFileToOpen(window_, FileKind::kDocument, title, filter);
  return file ? std::optional(FromQString(*file)) : std::nullopt;
}

// Export and backup call this before writing to a file the user picked. It throws instead of
// returning a result, so a caller can't go on by overlooking it.
void DiaryCommands::RefuseTheDiaryItself(const std::filesystem::path& target) {
  if (IsDiaryOwnFile(OpenedDiary().Path(), target)) {
    throw DiaryError("Файл " + Quoted(target) +
                     " — это сам дневник; выберите другое имя или другую папку");
  }
}

}  // namespace vitogram
