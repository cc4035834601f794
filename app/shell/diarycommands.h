#pragma once

// The diary's commands in «Файл»: «Записать в дневник…» (Ctrl+S), which
// records the meal of the calorie tab or, on the BMI tab, its measurement;
// «Дневник» (Ctrl+D), «Экспорт…», «Резервная копия…» and «Восстановить…»;
// «Подставить мои данные» (Ctrl+L), which fills both tabs' personal data
// from the newest records, and «Помнить мои данные», which has the program
// do so at every start (a setting of its own, off by default); and the diary
// they work on. A record, a backup and an export that worked leave a short
// sign over the main window (notices.h).
//
// The diary's file is found (DiaryPath of XDG_DATA_HOME and HOME) and
// opened when a command first needs it, never at start-up (where only the
// own foods and, when «Помнить мои данные» is on, the personal data are read
// from it, changing nothing), and nothing is written before the user records
// a meal or a measurement or saves an own food: a program that never does
// writes no file. Once it is open, the whole file is checked beside the
// windows' thread (DiaryReader), so that the first change need not wait for
// the check. An export is written there too, its progress shown in a box
// that cancels it when it takes more than a moment. A file at the diary's
// place that is no diary is refused with its message at every command, and
// the program goes on as a calculator. Every failure is shown in the error
// box (RunHandler); the lists keep what the user typed.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>

#include "catalogue/loader.h"
#include "diary/diary.h"
#include "diary/meal_lists.h"
#include "meal/norms.h"

class QAction;
class QProgressDialog;
class QWidget;

namespace vitogram {

class BmiTab;
class CalorieTab;
class DiaryReader;
class DiaryWindow;
struct ExportOutcome;
class UserSettings;

class DiaryCommands : public QObject {
  Q_OBJECT

 public:
  // Works on the lists and the personal data of `tab`, over `catalogue`,
  // and on the fields of `bmiTab`; all outlive the commands, as do the
  // user's `settings`, which keep whether the lists are emptied after a
  // record and «Помнить мои данные». Boxes and dialogs open over `window`,
  // which also owns the commands and the diary window.
  DiaryCommands(const Catalogue& catalogue, char separator, CalorieTab& tab, BmiTab& bmiTab,
                UserSettings& settings, QWidget* window);
  ~DiaryCommands() override;

  // «Записать в дневник…» and «Дневник».
  QList<QAction*> RecordingActions() const;
  // «Экспорт…», «Резервная копия…» and «Восстановить…».
  QList<QAction*> FileActions() const;
  // «Подставить мои данные» and «Помнить мои данные».
  QList<QAction*> PersonalDataActions() const;
  // At start-up: fills the personal data when «Помнить мои данные» is on.
  // Gives why it could not (the diary's message), empty when it could or
  // was not to.
  std::string FillIfRemembered();
  // The norms the diary window shows the days against, now and when opened.
  void SetNormsChoice(const NormsChoice& norms);

  // The diary, opened when first needed; throws DiaryError when its place
  // holds no diary, and tries again at the next call.
  Diary& OpenedDiary();
  // Throws DiaryError when `target` is the diary's own file or one of
  // SQLite's files beside it: writing there would replace the diary.
  void RefuseTheDiaryItself(const std::filesystem::path& target);

 signals:
  // «Восстановить…» replaced the diary's content.
  void DiaryRestored();

  // «Повторить» put amounts into the lists, the first of them into row
  // `row` of the list of group `group`.
  void AmountsRepeated(int group, int row);

 private:
  void CreateActions();

  // «Записать в дневник…»: the meal, or on the BMI tab the measurement.
  void Record();
  void RecordMeal();
  void RecordMeasurement();
  // Fills what the newest records give; whether they gave anything.
  bool FillPersonalData();
  // Fills both tabs with `person`; whether it holds anything.
  bool Fill(const RememberedPerson& person);
  // «Подставить мои данные»: the fill, or a box that says there is nothing
  // to fill from.
  void FillOrSayWhyNot();
  // «Помнить мои данные» turned on or off: kept in the settings at once.
  void Remember(bool on);
  void OpenDiary();
  void ExportDiary();
  void ShowExported(const std::filesystem::path& target, const ExportOutcome& outcome);
  void BackupDiary();
  void RestoreDiary();
  // «Повторить»: the meal's grams into the lists, added to what they hold
  // or in its place as the user chooses, then a press.
  void RepeatMeal(const RecordedMeal& meal);
  // The amounts «Повторить» writes, once the user has said how; nothing when
  // the user cancels.
  std::optional<std::vector<AmountToRepeat>> AmountsToWrite(const MealRepeat& repeat);

  // The foods the lists hold, as a press gathers them; throws the press's
  // ConversionError.
  std::vector<RecordedFood> FoodsInTheLists() const;
  // Asks for a file to write (asking again before replacing one) or to
  // read, starting in the folder last used for documents; nothing when the
  // user cancels.
  std::optional<std::filesystem::path> AskFileToSave(const QString& title, const QString& filter,
                                                     const QString& suggested) const;
  std::optional<std::filesystem::path> AskFileToOpen(const QString& title,
                                                     const QString& filter) const;
  bool ConfirmRestore(const std::filesystem::path& chosen) const;

  const Catalogue& catalogue_;
  const char separator_;
  CalorieTab& tab_;
  BmiTab& bmiTab_;
  UserSettings& settings_;
  QWidget* window_;
  // «Очистить списки после записи» as last recorded with, or from the settings.
  bool clearAfterRecord_ = true;

  QAction* recordAction_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* exportAction_ = nullptr;
  QAction* backupAction_ = nullptr;
  QAction* restoreAction_ = nullptr;
  QAction* fillAction_ = nullptr;
  QAction* rememberAction_ = nullptr;

  NormsChoice norms_;
  std::unique_ptr<Diary> diary_;
  // Made with the diary; checks it and writes the exports.
  DiaryReader* reader_ = nullptr;
  // While an export is written.
  QProgressDialog* exportProgress_ = nullptr;
  // Made when first opened; deleted before the diary it shows.
  DiaryWindow* diaryWindow_ = nullptr;
};

}  // namespace vitogram
