// The «Дневник» window opened in a fresh process, as at the first Ctrl+D of
// a run: made on the day in the middle of the ten years, shown, and ended
// the moment the day's report has been painted. Given the diary file, the
// ten years; given a path where there is none, an empty diary: the same
// window with nothing to read, its floor. Timed and counted from outside by
// run-all.
//   diary_window_open DIARY_FILE

#include <QApplication>
#include <QTextEdit>
#include <cstdio>

#include "app/diary/diarydates.h"
#include "app/diary/diarywindow.h"
#include "bench/diary_fixture.h"
#include "bench/own_folders.h"
#include "bench/startup_window.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: diary_window_open DIARY_FILE\n", stderr);
    return 2;
  }
  vitogram::bench::UseOwnUserFolders();
  QApplication application(argc, argv);
  vitogram::bench::StartWatchdog(application);
  vitogram::Diary diary(argv[1]);
  vitogram::DiaryWindow window(diary, ',', vitogram::ToQDate(vitogram::bench::kShownDay));
  auto* report = window.findChild<QTextEdit*>(QStringLiteral("DayReport"));
  if (!report) return 2;
  window.show();
  vitogram::bench::ExitWhenPainted(application, *report->viewport());
}
