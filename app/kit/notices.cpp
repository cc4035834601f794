/*
 * Keeps one label per window, found again by its object name and reused for each notice. A
 * single-shot timer owned by the label hides it.
 */
#include "app/kit/notices.h"

#include <QTimer>
#include <QWidget>

#include "app/kit/accessibility.h"

namespace vitogram {
namespace {

constexpr char kNoticeName[] = "PassingNotice";
constexpr int kShownMilliseconds = 4000;
constexpr int kMarginFromBottom = 16;

}  // namespace

void ShowPassingNotice(QWidget* window, const QString& text) {
  // Direct children only, so that the notice of a window nested deeper is not taken for this
  // one's.
  auto* notice =
      window->findChild<NoticeLabel*>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
  if (!notice) {
    notice = new NoticeLabel(QString(), window);
    notice->setObjectName(QLatin1String(kNoticeName));
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The colours of a tooltip, which every desktop theme makes readable.
    notice->setForegroundRole(QPalette::ToolTipText);
    notice->setBackgroundRole(QPalette::ToolTipBase);
    notice->setAutoFillBackground(true);
    notice->setFrameShape(QFrame::Box);
    notice->setMargin(8);
    auto* timer = new QTimer(notice);
    timer->setObjectName(QStringLiteral("PassingNoticeTimer"));
    timer->setSingleShot(true);
    timer->setInterval(kShownMilliseconds);
    QObject::connect(timer, &QTimer::timeout, notice, &QWidget::hide);
  }
  notice->hide();  // shown anew, so that it is announced anew
  notice->setText(text);
  notice->adjustSize();
  // Needs the size adjustSize has just set: a label 200 wide in a window 600 wide goes to x = 200.
  notice->move((window->width() - notice->width()) / 2,
               window->height() - notice->height() - kMarginFromBottom);
  notice->raise();
  notice->show();
  // Starting a running timer restarts it, so a notice that replaces another gets its full four
  // seconds.
  notice->findChild<QTimer*>()->start();
}

}  // namespace vitogram
