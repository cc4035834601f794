#include "app/help/helpwindow.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <QLabel>
#include <QScrollArea>

#include "app/help/helpsections.h"
#include "app/help/secondarywindow.h"
#include "app/kit/fonts.h"
#include "app/kit/lightbox.h"

namespace vitogram {
namespace {

// The window's object names; each text carries its own in the table below.
// Users' tools and the tests find the controls by them.
namespace help_names {
constexpr char kWindow[] = "HelpForm";
constexpr char kScroll[] = "HelpScroll";
constexpr char kContent[] = "HelpContent";
constexpr char kPortionProblem[] = "HelpPortionsProblem";
}  // namespace help_names

// The client area of the designed 637 x 610 window.
constexpr QSize kHelpClientSize(629, 576);
constexpr QPoint kHelpScreenPosition(491, 277);
constexpr int kTextLeft = 16;
// The sections after the window's own texts: their width, the room above a
// heading and from a heading's top to its text.
constexpr int kSectionWidth = 575;
constexpr int kSectionGap = 16;
constexpr int kHeadingToText = 24;
// The window's own texts are numbered «1.» and «2.»; the sections go on.
constexpr int kFirstSectionNumber = 3;
// The section below whose text a failure to read the portion file is told.
constexpr char kPortionsSection[] = "HelpPortions";

enum class TextKind { kStaticText, kLabel, kWrappedLabel };
enum class TextStyle { kHeading, kSubHeading, kBody, kNotice };

struct HelpText {
  const char* name;
  TextKind kind;
  TextStyle style;
  int top;
  int width;
  int height;
  const char* text;
};

// In reading order. The texts are kept exactly as written, double spaces,
// trailing spaces and spelling included.
constexpr std::array<HelpText, 14> kHelpTexts = {{
    {"StaticText1", TextKind::kStaticText, TextStyle::kHeading, 16, 153, 20,
     "1. Калькулятор каллорий"},
    {"Label1", TextKind::kWrappedLabel, TextStyle::kBody, 40, 575, 39,
     "Калькулятор считает не только калории, но и содержание витаминов, полезных химических "
     "элементов в продуктах. В отчете будет описано сколько вы потребили калорий и различных "
     "вещест при таком приеме пищи и сколько вам не хватает до дневной нормы."},
    {"Label2", TextKind::kWrappedLabel, TextStyle::kBody, 88, 567, 52,
     "Пользоваться программой очень просто. Все продукты разделены на группы, чтобы сделать списки "
     "короче и вы каждый раз не выбирали из огромного списка. Чтобы какой-то продукт был учтен при "
     "подсчете вам нужно  указать для него во втором столбце объем в граммах, для которого вы "
     "хотите расчитать энергетическую ценность.  Если вы хотите не учитывать продукт, то оставте "
     "значение пустым или удалите старое."},
    {"StaticText2", TextKind::kStaticText, TextStyle::kBody, 152, 266, 17,
     "НЖК - Массовая доля насыщенных жирных кислот"},
    {"StaticText3", TextKind::kStaticText, TextStyle::kBody, 168, 313, 17,
     "ПНЖК - Массовая доля полиненасыщенных жирных кислот "},
    {"Label7", TextKind::kLabel, TextStyle::kSubHeading, 192, 130, 16, "Группы активности:"},
    {"Label5", TextKind::kWrappedLabel, TextStyle::kBody, 216, 583, 78,
     "1-я группа. Работники преимущественно умственного труда: руководители предприятий и "
     "организаций, инженерно-технические работники, труд которых не требует существенной "
     "физической активности; медицинские работники (кроме врачей-хирургов, медицинских сестер, "
     "санитарок); педагоги; воспитатели (кроме спортивных); работники науки, литературы и печати; "
     "культурно-просветительные работники; работники органов планирования и учета; секретари, "
     "делопроизводители; работники разных категорий, труд которых связан со значительным нервным "
     "напряжением (работники пультов управления, диспетчеры и др.)."},
    {"Label6", TextKind::kWrappedLabel, TextStyle::kBody, 304, 585, 78,
     "2-я группа. Работники, занятые легким физическим трудом: инженерно-технические работники, "
     "труд которых связан с некоторыми физическими усилиями; работники, занятые на "
     "автоматизированных процессах; работники радиоэлектронной промышленности; швейники, агрономы, "
     "зоотехники; ветеринарные работники; медсестры и санитарки; продавцы промтоварных магазинов; "
     "работники сферы обслуживания; работники часовой промышленности; работники предприятий связи "
     "и телеграфа; преподаватели и инструкторы физкультуры и спорта, тренеры. "},
    {"Label8", TextKind::kWrappedLabel, TextStyle::kBody, 400, 583, 78,
     "3-я группа. Работники среднего по тяжести труда: станочники, занятые в металло- и "
     "деревообработке; слесари, наладчики, настройщики; врачи-хирурги; химики; текстильщики, "
     "обувщики; водители различных видов транспорта; работники пищевой промышленности; работники "
     "сферы коммунально-бытового обслуживания и общественного питания; продавцы продовольственных "
     "товаров; бригадиры тракторных и полеводческих бригад; железнодорожники; водники; работники "
     "авто- и электротранспорта; машинисты подъемно-транспортных механизмов, полиграфисты. "},
    {"Label9", TextKind::kWrappedLabel, TextStyle::kBody, 490, 592, 65,
     "4-я группа. Работники тяжелого физического труда: строительные рабочие; основная масса "
     "работающих в сельском хозяйстве, в том числе и механизаторы; горнорабочие на поверхностных "
     "работах, нефтяной и газовой промышленности; металлурги и литейщики (кроме лиц, отнесенных к "
     "5-й группе); работники целлюлозно-бумажной и деревообрабатывающей промышленности; "
     "стропилыцики, такелажники; плотники; работники промышленности строительных материалов (кроме "
     "лиц, отнесенных к 5-й группе). "},
    {"Label10", TextKind::kWrappedLabel, TextStyle::kBody, 570, 583, 52,
     "5-я группа. Занятые особо тяжелым физическим трудом: (мужчины) горно-рабочие, занятые "
     "непосредственно на подземных работах; сталевары; вальщики леса и рабочие на разделке "
     "древесины; каменщики, бетонщики, землекопы, грузчики (труд которых не механизирован); "
     "работники, занятые в производстве строительных материалов (труд которых не механизирован). "},
    {"Label11", TextKind::kWrappedLabel, TextStyle::kBody, 631, 574, 39,
     "Для остальных физических нагрузок, например бега, плавания, сна и т.п. расчет идет  для "
     "одного часа упражнений. Например если вы выбрали \"Ходяба в помещении 100м/мин, то расчет "
     "будет идти как для одного часа ходьбы по помещению со скоростью 100м/мин."},
    {"Label3", TextKind::kLabel, TextStyle::kHeading, 680, 165, 16, "2. ИМТ- индекс массы тела"},
    {"Label4", TextKind::kWrappedLabel, TextStyle::kBody, 704, 543, 39,
     "Индекс массы тела позволяет определить степень избыточности веса и связанную с ним степень "
     "риска развития сопутствующих ожирению заболеваний. Вы вводите данные о себе и получаете "
     "рекомендации, характеристику своего текущего состояния и степень ожирения."},
}};

QString HeadingName(const HelpSection& section) {
  return QLatin1String(section.name) + QStringLiteral("Heading");
}

QString TextName(const HelpSection& section) {
  return QLatin1String(section.name) + QStringLiteral("Text");
}

// Below the portions' text when the portion file could not be read; the
// reason follows as a sentence of its own.
constexpr char kPortionProblemText[] =
    "Меры продуктов не загружены, и «Порция…» предлагает только граммы. ";
constexpr int kPortionProblemGap = 8;

QFont FontOf(TextStyle style) {
  switch (style) {
    case TextStyle::kHeading:
      return HeadingFont(13);
    case TextStyle::kSubHeading:
      return DialogFont(13);
    case TextStyle::kBody:
    case TextStyle::kNotice:
      break;
  }
  return DialogFont(11);
}

QColor ColourOf(TextStyle style) {
  switch (style) {
    case TextStyle::kHeading:
      return QColor(0, 0, 255);
    case TextStyle::kSubHeading:
    case TextStyle::kNotice:
      return QColor(128, 0, 0);
    case TextStyle::kBody:
      break;
  }
  return QColor(0, 0, 0);
}

// A text of the window, in its style.
QLabel* MakeText(QWidget* content, const QString& name, const QString& text, TextStyle style,
                 bool wrapped) {
  auto* label = new QLabel(text, content);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setFont(FontOf(style));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ColourOf(style));
  label->setPalette(palette);
  label->setWordWrap(wrapped);
  return label;
}

}  // namespace

HelpWindow::HelpWindow(std::function<QString()> portionProblem)
    : portionProblem_(std::move(portionProblem)) {
  CreateUi();
}

void HelpWindow::CreateUi() {
  // The texts reach further down than the window: scroll bars appear as
  // the window needs them.
  QScrollArea* scroll =
      SetUpSecondaryWindow(this, {help_names::kWindow, help_names::kScroll,
                                  QStringLiteral("Помощь"), kHelpClientSize, kHelpScreenPosition});
  KeepLightBackground(scroll->viewport(), QPalette::Window);

  content_ = new QWidget;
  content_->setObjectName(QLatin1String(help_names::kContent));
  for (const HelpText& help : kHelpTexts) {
    MakeText(content_, QLatin1String(help.name), QString::fromUtf8(help.text), help.style,
             help.kind == TextKind::kWrappedLabel);
  }
  int number = kFirstSectionNumber;
  for (const HelpSection& section : kHelpSections) {
    MakeText(content_, HeadingName(section),
             QString::number(number++) + QStringLiteral(". ") + QString::fromUtf8(section.heading),
             TextStyle::kHeading, false);
    MakeText(content_, TextName(section), QString::fromUtf8(section.text), TextStyle::kBody, true);
  }
  scroll->setWidget(content_);
}

void HelpWindow::setVisible(bool visible) {
  if (visible && !placed_) PlaceTexts();
  QWidget::setVisible(visible);
}

void HelpWindow::PlaceTexts() {
  placed_ = true;
  // Each text stands at its designed top; a wrapped text that needs more
  // lines than designed (the line breaks follow the font) pushes the texts
  // below it down by as much, so none overlaps the next.
  int pushedDown = 0;
  for (const HelpText& help : kHelpTexts) {
    auto* label = content_->findChild<QLabel*>(QLatin1String(help.name));
    QSize size(help.width, help.height);
    if (help.kind == TextKind::kWrappedLabel) {
      size.setHeight(label->heightForWidth(help.width));
    } else {
      // Sized to the text, never smaller than designed.
      size = size.expandedTo(label->sizeHint());
    }
    label->setGeometry(QRect(QPoint(kTextLeft, help.top + pushedDown), size));
    pushedDown += std::max(0, size.height() - help.height);
  }
  // The sections below them, each heading a little apart from the text
  // above it. The portion file is asked about only now: it is read when
  // first needed.
  const QString portionProblem = portionProblem_ ? portionProblem_() : QString();
  int top = content_->childrenRect().bottom() + 1;
  for (const HelpSection& section : kHelpSections) {
    auto* heading = content_->findChild<QLabel*>(HeadingName(section));
    auto* text = content_->findChild<QLabel*>(TextName(section));
    heading->setGeometry(QRect(QPoint(kTextLeft, top + kSectionGap), heading->sizeHint()));
    const int textTop = heading->y() + kHeadingToText;
    text->setGeometry(kTextLeft, textTop, kSectionWidth, text->heightForWidth(kSectionWidth));
    top = text->geometry().bottom() + 1;
    if (section.name == std::string_view(kPortionsSection) && !portionProblem.isEmpty()) {
      QLabel* problem = MakeText(content_, QLatin1String(help_names::kPortionProblem),
                                 QString::fromUtf8(kPortionProblemText) + portionProblem + u'.',
                                 TextStyle::kNotice, true);
      problem->setGeometry(kTextLeft, top + kPortionProblemGap, kSectionWidth,
                           problem->heightForWidth(kSectionWidth));
      top = problem->geometry().bottom() + 1;
    }
  }
  const QRect used = content_->childrenRect();
  content_->resize(used.x() + used.width(), used.y() + used.height());
}

}  // namespace vitogram
