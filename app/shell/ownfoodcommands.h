#pragma once

// «Мои продукты…» (EditOwnFoods) in «Файл», and the user's own foods that
// it shows: read from the diary at start-up without opening it to write,
// placed in the catalogue after its products, and, at every change made in
// the window, kept in the diary first and shown again from there. Whoever
// shows the catalogue follows Changed: the lists, the press, the search and
// the chart.

#include <filesystem>
#include <functional>
#include <vector>

#include <QObject>
#include <QString>

#include "app/ownfoods/ownfoodkeeper.h"
#include "diary/diary.h"
#include "diary/own_foods_csv.h"
#include "meal/own_foods.h"

class QAction;
class QWidget;

namespace vitogram {

class OwnFoodsWindow;

class OwnFoodCommands : public QObject, public OwnFoodKeeper {
  Q_OBJECT

 public:
  // Over `foods`, which outlives the commands. Boxes and the window open
  // over `window`, which owns the commands.
  OwnFoodCommands(OwnFoodCatalogue& foods, char separator, QWidget* window);
  ~OwnFoodCommands() override;

  // Reads and places the own foods of the diary file at `path`, before the
  // lists are made; what went wrong is kept for ShowStartUpProblem.
  void ReadAtStartUp(const std::filesystem::path& path);
  // Says once what ReadAtStartUp could not show; nothing when all is shown.
  void ShowStartUpProblem();

  // The diary the changes are kept in, opened when first needed (throws
  // DiaryError when its place holds no diary), and the check that a file
  // to write is not the diary's own.
  void SetDiary(std::function<Diary&()> diary,
                std::function<void(const std::filesystem::path&)> refuseTheDiaryItself);

  QAction* EditAction() const { return editAction_; }

  // Shows the own foods of the diary as it is now, as after a restore.
  void Reload();

  // OwnFoodKeeper.
  const OwnFoodCatalogue& Foods() const override { return foods_; }
  void Add(const OwnFood& food) override;
  void Replace(const OwnFood& seen, const OwnFood& edited) override;
  void Delete(const OwnFood& seen) override;
  std::size_t Import(const std::filesystem::path& file) override;
  void Export(const std::filesystem::path& file) const override;

 signals:
  // The catalogue's own foods have changed.
  void Changed();

 private:
  void OpenWindow();
  // Places `foods` and tells everyone; the foods left out are said.
  void Show(std::vector<OwnFood> foods, bool tellLeftOut);
  // Runs a change, then shows the diary's foods, also when the change was
  // refused: another copy of the program may have changed them.
  template <typename Change>
  void Keep(Change&& change);
  QString LeftOutText() const;

  OwnFoodCatalogue& foods_;
  const char separator_;
  QWidget* window_;
  GroupNames groups_;
  QAction* editAction_ = nullptr;
  std::function<Diary&()> diary_;
  std::function<void(const std::filesystem::path&)> refuseTheDiaryItself_;
  QString startUpProblem_;
  // Made when first opened.
  OwnFoodsWindow* ownFoodsWindow_ = nullptr;
};

}  // namespace vitogram
