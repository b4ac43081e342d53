#include "platform/ui/DialogLook.h"
#include "font/FontDialog.h"

#include "engine/DictionaryEngine.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/PaneFont.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowHost.h"
#include "platform/ErrorInfo.h"
#include "platform/text/UserNumber.h"
#include "platform/print/PrintService.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/DialogSize.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString Section = QStringLiteral("frmSetFont");

QToolButton* styleButton(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                         const QFont& font) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setText(caption);
    button->setToolTip(tip);
    button->setFont(font);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(twipsToPixels(375, parent), twipsToPixels(330, parent));
    ui::pressOnEnter(button);
    return button;
}

// The first character of a text as a button caption (an "&" shown as itself).
QString firstCharacter(const QString& text) {
    if (text.isEmpty()) return {};
    // A character outside the basic plane takes two QChars, and cutting between them would leave
    // half a character on the button.
    const QString first = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
    // A single "&" in a caption marks a shortcut letter and would not be drawn.
    return first == QStringLiteral("&") ? QStringLiteral("&&") : first;
}

// Each family once: a family that several foundries make is listed by the font database once
// for each, as "Family [Foundry]", and any of them is the family.
QStringList familiesOnce(const QStringList& fonts) {
    // Only a bracketed part at the very end is cut, with the spaces before it: "Name [X]" and
    // "Name [Y]" both become "Name", and the second is then skipped as seen. A name that is
    // nothing but brackets becomes empty and is dropped.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList families;
    QSet<QString> seen;
    for (QString name : fonts) {
        name.remove(foundry);
        if (name.isEmpty() || seen.contains(name)) continue;
        seen.insert(name);
        families.append(name);
    }
    return families;
}

// The first word of the sample as the panes show it in Morse, converted with the program's own
// dictionary (RuEnT.dic knows Latin and Cyrillic letters); "" when it cannot be read.
QString morseOf(const QString& sample, const QString& programFolder) {
    const QString word = sample.section(u' ', 0, 0, QString::SectionSkipEmpty).toUpper();
    if (word.isEmpty()) return {};
    engine::DictionaryEngine engine;
    engine.clear();
    if (engine.load(QDir(programFolder).filePath(keys::FailSafeDicFile))) return {};
    try {
        return engine.convert(word, engine::PairDirection::LeftToRight).trimmed();
    } catch (const RaisedError&) {
        return {};
    }
}

// Gives the size only when it can be both shown and stored, otherwise nothing. The range test is
// written as a negated "within limits", so a value that is not a number would be refused as well.
std::optional<double> sizeIn(const QString& text) {
    const std::optional<double> value = text::userNumber(text);
    // The sizes the next start takes back from the store; any other would be lost there.
    if (!value || !(*value >= keys::SmallestFontS && *value <= keys::LargestFontS)) return std::nullopt;
    return value;
}

}  // namespace

FontDialog::FontDialog(ui::WindowHost& host) : QDialog(host.window()), host_(host) {
    ui::addHelpKey(this, host, QStringLiteral("font.html"));
    setObjectName(QStringLiteral("frmSetFont"));
    setWindowFlags(ui::dialogWindowFlags());
    setWindowTitle(QStringLiteral("Выбор шрифта"));
    setFont(ui::dialogFont(8.25));

    lstFonts = new QListWidget(this);
    lstFonts->setObjectName(QStringLiteral("lstFonts"));
    lstFonts->setSortingEnabled(true);
    txtFoNa = new QLineEdit(QStringLiteral("Courier New CYR"), this);
    txtFoNa->setObjectName(QStringLiteral("txtFoNa"));
    txtSize = new QLineEdit(QStringLiteral("10"), this);
    txtSize->setObjectName(QStringLiteral("txtSize"));

    QFont boldCaption = ui::dialogFont(11.25);
    boldCaption.setBold(true);
    QFont italicCaption = ui::dialogFont(11.25);
    italicCaption.setItalic(true);
    QFont underlinedCaption = ui::dialogFont(8.25);
    underlinedCaption.setUnderline(true);
    chkBold = styleButton(this, "chkBold", QStringLiteral("&Ж"), QStringLiteral("Жирный текст"), boldCaption);
    chkItalic = styleButton(this, "chkItalic", QStringLiteral("&К"), QStringLiteral("Курсивный (наклонённый) текст"),
                            italicCaption);
    chkUnderlined = styleButton(this, "chkUnderlined", QStringLiteral("&Ч"), QStringLiteral("Подчёркнутый текст"),
                                underlinedCaption);

    fraPreview = new QGroupBox(QStringLiteral("Пример текста с Вашими настройками:"), this);
    fraPreview->setObjectName(QStringLiteral("fraPreview"));
    txtExample = new QTextEdit(fraPreview);
    txtExample->setObjectName(QStringLiteral("txtExample"));
    txtExample->setReadOnly(true);
    txtExample->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtExample->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtExample->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    QFont design(QStringLiteral("Courier New"));
    design.setPointSizeF(9.75);
    txtExample->setFont(ui::paneFont(design));
    txtExample->setPlainText(QStringLiteral("WHAT HATH GOD WROUGHT\nПРОВЕРКА РУССКИХ БУКВ\n"));
    auto* previewLayout = new QVBoxLayout(fraPreview);
    previewLayout->addWidget(txtExample);

    cmdMain = new QPushButton(QStringLiteral("&Ок"), this);
    cmdMain->setObjectName(QStringLiteral("cmdMain"));
    QFont bold = cmdMain->font();
    bold.setBold(true);
    cmdMain->setFont(bold);
    cmdMain->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("О&тмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstFonts, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(txtFoNa, 3);
    row->addWidget(txtSize, 1);
    row->addWidget(chkBold);
    row->addWidget(chkItalic);
    row->addWidget(chkUnderlined);
    layout->addLayout(row);
    layout->addWidget(fraPreview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdMain);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(txtFoNa, &QLineEdit::textChanged, this, &FontDialog::nameChanged);
    connect(txtSize, &QLineEdit::textChanged, this, &FontDialog::sizeChanged);
    ui::checkOnLeaving(txtSize, [this] { checkSize(); }, {cmdCancel});
    for (QToolButton* button : {chkBold, chkItalic, chkUnderlined}) {
        connect(button, &QToolButton::toggled, this, &FontDialog::styleClicked);
    }
    // A click, or a choice made with the keys; the focus alone picks nothing.
    connect(lstFonts, &QListWidget::itemClicked, this, &FontDialog::pick);
    connect(lstFonts, &QListWidget::itemSelectionChanged, this, &FontDialog::pick);
    connect(cmdMain, &QPushButton::clicked, this, &FontDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Loading: every step's failure is passed over.
    try {
        if (print::PrintService* printing = host_.services().printing.get()) lstFonts->addItems(familiesOnce(printing->fonts()));
    } catch (const RaisedError&) {
    }
    lstFonts->setCurrentItem(nullptr);
    lstFonts->clearSelection();
    const QFont paneFont = host_.paneFont();
    txtFoNa->setText(paneFont.family());
    txtSize->setText(QLocale().toString(paneFont.pointSizeF()));
    try {
        translate();
    } catch (const RaisedError&) {
    }

    const QSize designSize(twipsToPixels(4680, this), twipsToPixels(3270, this));
    ui::makeResizable(this, designSize);
}

QString FontDialog::text(const char* key) { return ui::textOrEmpty(host_, QString::fromLatin1(key), Section); }

void FontDialog::translate() {
    setWindowTitle(text("Title"));
    fraPreview->setTitle(text("frapreview"));
    txtExample->setAccessibleName(text("frapreview"));
    lstFonts->setAccessibleName(text("lstFonts"));
    txtFoNa->setAccessibleName(text("txtFoNa"));
    txtSize->setAccessibleName(text("txtSize"));
    const QString bold = text("chkbold");
    chkBold->setToolTip(bold);
    chkBold->setAccessibleName(bold);
    chkBold->setText(firstCharacter(bold));
    const QString italic = text("chkitalic");
    chkItalic->setToolTip(italic);
    chkItalic->setAccessibleName(italic);
    chkItalic->setText(firstCharacter(italic));
    const QString underlined = text("chkUnderlined");
    chkUnderlined->setToolTip(underlined);
    chkUnderlined->setAccessibleName(underlined);
    chkUnderlined->setText(firstCharacter(underlined));
    // The sample's parts stand on lines of their own, and the Morse of its first word below.
    const QString sample = text("whgw");
    QStringList lines = sample.split(QStringLiteral(" / "), Qt::SkipEmptyParts);
    if (const QString morse = morseOf(lines.value(0), host_.programFolder()); !morse.isEmpty()) lines.append(morse);
    txtExample->setPlainText(lines.join(u'\n'));
    cmdMain->setText(text("cmdok"));
    cmdCancel->setText(text("cmdcancel"));
}

QFont FontDialog::previewFont() const { return txtExample->font(); }

void FontDialog::setPreview(const QFont& font) { txtExample->setFont(ui::paneFont(font)); }

void FontDialog::pick() {
    const QList<QListWidgetItem*> selected = lstFonts->selectedItems();
    if (selected.isEmpty()) return;
    const QListWidgetItem* item = selected.first();
    QFont font = previewFont();
    font.setFamily(item->text());
    setPreview(font);
    // Where this changes the field, nameChanged runs and sets the same family once more, which
    // alters nothing.
    txtFoNa->setText(item->text());
}

void FontDialog::nameChanged() {
    if (txtFoNa->text().isEmpty()) return;  // a font needs a name: the preview keeps its font
    QFont font = previewFont();
    font.setFamily(txtFoNa->text());
    setPreview(font);
}

// Text that is no number, or one outside the limits, leaves the preview at the last accepted size.
// Ok applies that size, whatever the field shows at the moment.
void FontDialog::sizeChanged() {
    const std::optional<double> size = sizeIn(txtSize->text());
    if (!size) return;
    QFont font = previewFont();
    font.setPointSizeF(*size);
    setPreview(font);
}

// The preview follows every size typed; a text that is no size is told when the user leaves the
// box or presses OK, and the box goes back to the preview's size.
bool FontDialog::checkSize() {
    if (sizeIn(txtSize->text())) return true;
    host_.services().messages->inform(this,
                                      ui::messageText(host_, QStringLiteral("BadSize"), Section,
                                                      QStringLiteral("Размер шрифта должен быть числом от %1 до %2."))
                                          .arg(QLocale().toString(keys::SmallestFontS), QLocale().toString(keys::LargestFontS)),
                                      ui::MsgIcon::Warning);
    txtSize->setText(QLocale().toString(previewFont().pointSizeF()));
    txtSize->setFocus(Qt::OtherFocusReason);
    txtSize->selectAll();
    return false;
}

// Serves all three buttons: it reads every state again, so it need not know which one was toggled.
void FontDialog::styleClicked() {
    QFont font = previewFont();
    font.setBold(chkBold->isChecked());
    font.setItalic(chkItalic->isChecked());
    font.setUnderline(chkUnderlined->isChecked());
    setPreview(font);
}

void FontDialog::okClicked() {
    if (!checkSize()) return;
    const QFont chosen = previewFont();
    QFont font = host_.paneFont();
    font.setFamily(chosen.family());
    font.setBold(chosen.bold());
    font.setItalic(chosen.italic());
    font.setPointSizeF(chosen.pointSizeF());
    font.setUnderline(chosen.underline());
    host_.setPaneFont(font);
    SettingsStore& settings = host_.settings();
    if (!settings.write(keys::section::Options, keys::FontN, chosen.family()) ||
        !settings.write(keys::section::Options, keys::FontS, QLocale().toString(chosen.pointSizeF()))) {
        const QString text = ui::messageText(host_, QStringLiteral("SettingsNotWritten"), Section, settings.error());
        host_.services().messages->inform(this, QString(text).replace(u'$', settings.fileName()), ui::MsgIcon::Critical);
    }
}
