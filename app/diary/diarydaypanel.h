#pragma once

// The diary window's «День» page: one day's meals and foods as a tree, the
// day's 79-line nutrition report against the norms of the person data
// recorded that day, and the same figures as the «Диаграмма» window's bars.
//
// Grams are edited in place, a food or a meal is deleted with Delete or
// «Удалить», and every edit can be undone and made again (Ctrl+Z,
// Ctrl+Shift+Z) until the window closes. Each edit is one change of the
// diary at once, of the rows as the page shows them; the page then reads
// the day again, also after an edit refused because another copy of the
// program changed those rows. «Повторить» hands the chosen meal to the
// caller, who puts its amounts into the lists.

#include <vector>

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include "diary/diary.h"
#include "diary/edits.h"

class QAction;
class QLabel;
class QTabWidget;
class QTextEdit;
class QTreeView;

namespace vitogram {

class DayMealRows;
class ChartExportActions;
class NutrientBarsView;

class DiaryDayPanel : public QWidget {
  Q_OBJECT

 public:
  // Keeps a reference to `diary`, which outlives the page.
  DiaryDayPanel(Diary& diary, char separator, QWidget* parent = nullptr);

  // Shows `date`, read from the diary, or when the page is next shown
  // (Refresh): a hidden page reads nothing. May throw DiaryError.
  void ShowDay(QDate date);
  // Reads the shown day again, or when the page is next shown; may throw
  // DiaryError.
  void Reload() { ShowDay(date_); }
  // Reads the day if it was asked to while hidden; may throw DiaryError.
  void Refresh();
  QDate Day() const { return date_; }
  // The norms the day is shown against from the next ShowDay or Reload.
  void SetNormsChoice(const NormsChoice& choice) { norms_ = choice; }

  // Undo and redo, whose keys work anywhere in the window they are added to.
  QList<QAction*> HistoryActions() const;
  // Forgets the edits: they can no longer be undone.
  void ForgetEdits();

 signals:
  // An edit or an undo changed the diary.
  void Edited();
  // «Повторить» on `meal`.
  void RepeatRequested(const vitogram::RecordedMeal& meal);

 private:
  void CreateActions();
  void CreateUi();
  // The tree of the day's meals with the buttons below it.
  QWidget* CreateMealsPanel();
  // The day's report and chart, with the note on its norms above them.
  QWidget* CreateFiguresPanel();
  void ReadDay();
  void FillTree(std::vector<RecordedMeal> meals);
  void ShowFigures(const std::vector<RecordedMeal>& meals);
  // Gives the chart the day's figures when they are new. While the report
  // is in front the chart is left stale until it is shown: laying out its
  // texts would cost each day shown more than reading it.
  void RefreshChart();
  void UpdateActions();

  // The meal of the current row (the meal itself or one of its foods), -1
  // when no row is current.
  int CurrentMeal() const;
  // The food of that id as the page shows it (as the diary gave it); null
  // when the page shows none.
  const RecordedFood* ShownFood(FoodId food) const;
  void GramsEdited(FoodId food, const QString& typed);
  void DeleteCurrent();
  void RepeatCurrent();
  // Runs `edit` on the history, shows its failure, reads the day again and
  // tells the window.
  template <class Edit>
  void RunEdit(Edit&& edit);

  Diary& diary_;
  const char separator_;
  NormsChoice norms_;
  DiaryEdits edits_;
  QDate date_;
  bool stale_ = false;          // asked to read while hidden
  ProductBaseRec chartTotals_;  // the figures the chart is to show
  LineNorms chartNorms_{};
  bool chartStale_ = false;  // the chart has not been given them yet

  QAction* deleteAction_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* repeatAction_ = nullptr;

  QLabel* title_ = nullptr;
  QLabel* energy_ = nullptr;  // the day's energy, beside its title
  QTreeView* tree_ = nullptr;
  DayMealRows* rows_ = nullptr;  // the meals as shown, in the tree's order
  QLabel* normsNote_ = nullptr;
  QTabWidget* views_ = nullptr;
  QTextEdit* report_ = nullptr;
  NutrientBarsView* chart_ = nullptr;
  // Its printing and saving, in its context menu.
  ChartExportActions* chartExports_ = nullptr;
};

}  // namespace vitogram
