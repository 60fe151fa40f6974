#include "platform/menu/qt/QtMenus.h"

#include "platform/controls/AnsiText.h"
#include "platform/menu/Menu.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <type_traits>
#include <unordered_map>

namespace platform {
namespace {

const QString kBarName = QStringLiteral("windowMenuBar");

QString ToQt(const std::string& text)
{
    const std::u16string wide = FromAnsi(text);
    QString out = QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
    return out.replace(QLatin1Char('\t'), QLatin1String("    "));
}

bool Chooseable(UINT flags) { return !(flags & (MF_GRAYED | MF_DISABLED)); }

// The owner of a menu bar's popups, for the items that tell it what the user did.
struct BarOwner {
    HWND hwnd;
};

template <typename Container>
void Fill(Container& container, HMENU menu, const BarOwner* owner);

// Empties a QMenu or QMenuBar, with the submenus it made.
template <typename Container>
void Empty(Container& container)
{
    qDeleteAll(container.template findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    container.clear();
}

// A popup of a menu bar: filled afresh from the model each time it opens, once the owner has had
// WM_INITMENUPOPUP (and may have changed it).
// A popup of the bar itself (`popup` null) is the one at its position in the owner's bar menu when
// it opens: a new bar menu that looks the same keeps the bar.
void RefillOnOpen(QMenu& qmenu, HMENU popup, int position, HWND owner)
{
    QObject::connect(&qmenu, &QMenu::aboutToShow, &qmenu, [&qmenu, popup, position, owner] {
        const HMENU shown = popup ? popup : GetSubMenu(MenuBarOf(owner), position);
        if (!shown)
            return;
        ::SendMessage(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(shown.id), MAKELPARAM(position, FALSE));
        if (!IsWindow(owner) || !IsMenu(shown))
            return;
        Empty(qmenu);
        const BarOwner barOwner{owner};
        Fill(qmenu, shown, &barOwner);
    });
}

// A command chosen on the bar goes to the owner once the menu has closed.
void PostOnTrigger(QAction& action, UINT id, HWND owner)
{
    QObject::connect(&action, &QAction::triggered, [id, owner] {
        ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        QMetaObject::invokeMethod(
            qApp, [] { PumpAfterNativeInput(); }, Qt::QueuedConnection);
    });
}

// The items of `menu` into a QMenu or a QMenuBar. With an owner (a menu bar's) popups are filled
// again when they open and commands are posted to it.
template <typename Container>
void Fill(Container& container, HMENU menu, const BarOwner* owner)
{
    int position = 0;
    for (const MenuItemView& item : MenuItems(menu)) {
        const int at = position++;
        if (item.flags & MF_SEPARATOR) {
            container.addSeparator();
            continue;
        }
        if (item.popup) {
            QMenu* sub = container.addMenu(ToQt(item.text));
            if (owner) {
                // Filled when it opens; until then a stand-in item, since Qt opens no popup that
                // is empty.
                if (!MenuItems(item.popup).empty())
                    sub->addAction(QString());
                RefillOnOpen(*sub, std::is_same_v<Container, QMenuBar> ? HMENU() : item.popup, at, owner->hwnd);
            } else {
                Fill(*sub, item.popup, owner);
            }
            // The popup widget takes the state too: Qt gives a popup's item the popup's own state
            // whenever that changes, as it does for every child when the window is disabled (a
            // modal window over it) and enabled again. A popup disabled itself stays so.
            sub->setEnabled(Chooseable(item.flags));
            sub->menuAction()->setEnabled(Chooseable(item.flags));
            continue;
        }
        QAction* action = container.addAction(ToQt(item.text));
        action->setData(item.id);
        action->setEnabled(Chooseable(item.flags));
        action->setCheckable((item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
        if (owner)
            PostOnTrigger(*action, item.id, owner->hwnd);
    }
}

// The bar of each host, remembered: a main window has many child widgets to search. An entry goes
// with its bar, which goes with its host.
std::unordered_map<const QWidget*, QPointer<QMenuBar>>& KnownBars()
{
    static std::unordered_map<const QWidget*, QPointer<QMenuBar>> bars;
    return bars;
}

QMenuBar* BarOf(QWidget* host)
{
    auto& known = KnownBars();
    const auto it = known.find(host);
    return it != known.end() && it->second && it->second->parentWidget() == host ? it->second.data() : nullptr;
}

// The look of a window's menu bar: the items plain on the window colour, 6 pixels either side of
// the text and 1 above and below it; the current item on the highlight colour, and a disabled
// item's text in the mid colour. A style of its own rather than a style sheet, which Qt parses and
// applies to the bar and everything in it, a good part of the time the first bar takes to show.
// Only the bar uses it: its popups keep the application's style.
class MenuBarStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_MenuBarItem)
            return size + QSize(2 * kPaddingX, 2 * kPaddingY);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The bar's own palette (as the option's follows the item's state): a disabled item that
        // is current still shows the active highlight.
        const QPalette& colours = widget ? widget->palette() : option->palette;
        if (element == CE_MenuBarEmptyArea) {
            painter->fillRect(option->rect, colours.window());
            return;
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuBarItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const bool current = item->state & State_Selected;
        const bool enabled = item->state & State_Enabled;
        painter->fillRect(item->rect, current ? colours.highlight() : colours.window());
        QPalette text = item->palette;
        if (!enabled)
            text.setBrush(QPalette::ButtonText, colours.mid());
        else if (current)
            text.setBrush(QPalette::ButtonText, colours.highlightedText());
        int alignment = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget))
            alignment |= Qt::TextHideMnemonic;
        proxy()->drawItemText(painter, item->rect.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY), alignment,
                              text, enabled, item->text, QPalette::ButtonText);
    }

private:
    static constexpr int kPaddingX = 6;
    static constexpr int kPaddingY = 1;
};

// One style serves every bar; it goes with the Qt application.
QStyle* BarStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuBarStyle;
        style->setParent(qApp);
    }
    return style;
}

QMenuBar* MakeBar(QWidget* host)
{
    auto* bar = new QMenuBar(host);
    bar->setObjectName(kBarName);
    bar->setNativeMenuBar(false);  // inside the window, where the program's layout has its place
    bar->setStyle(BarStyle());
    KnownBars()[host] = bar;
    QObject::connect(bar, &QObject::destroyed, [host] { KnownBars().erase(host); });
    return bar;
}

// Whether one of the bar's popups is open now (its items must not be replaced under it).
bool PopupOpen(QMenuBar& bar)
{
    for (QWidget* w = QApplication::activePopupWidget(); w; w = w->parentWidget())
        if (w == &bar)
            return true;
    return false;
}

// What a bar shows of its menu: the top-level items and which of them are popups with items (the
// popups themselves are found and filled afresh whenever they open).
QByteArray BarSignature(HMENU menu, HWND owner)
{
    QByteArray signature;
    const auto add = [&signature](const void* data, size_t size) {
        signature.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    };
    add(&owner.id, sizeof owner.id);
    for (const MenuItemView& item : MenuItems(menu)) {
        add(&item.id, sizeof item.id);
        add(&item.flags, sizeof item.flags);
        const bool popup = static_cast<bool>(item.popup);
        add(&popup, sizeof popup);
        const bool filled = item.popup && !MenuItems(item.popup).empty();
        add(&filled, sizeof filled);
        const uint32_t length = static_cast<uint32_t>(item.text.size());
        add(&length, sizeof length);
        signature.append(item.text.data(), static_cast<qsizetype>(item.text.size()));
    }
    return signature;
}

const char* const kShownProperty = "shownMenu";

}  // namespace

UINT TrackQtPopup(HMENU menu, POINT screenPoint, QWidget* parent)
{
    QMenu qmenu(parent);
    Fill(qmenu, menu, nullptr);
    QAction* chosen = qmenu.exec(QPoint(screenPoint.x, screenPoint.y));
    return chosen ? chosen->data().toUInt() : 0;
}

bool ShowQtMenuBar(QWidget* host, HWND owner, HMENU menu)
{
    if (!host)
        return false;
    QMenuBar* bar = BarOf(host);
    if (!menu || !IsMenu(menu)) {
        // Hidden, not deleted: a window often gets its menu back, and a bar is slow to make and
        // fill. Hidden it takes no room and no input; its open popups close as they would with it.
        if (!bar || bar->isHidden())
            return false;
        if (PopupOpen(*bar)) {
            Empty(*bar);
            bar->setProperty(kShownProperty, QVariant());
        }
        bar->hide();
        return true;
    }
    if (!bar)
        bar = MakeBar(host);
    if (PopupOpen(*bar)) {
        // Changed while one of its popups is open: shown again once the popup is done.
        QMetaObject::invokeMethod(
            bar, [host, owner] { ShowQtMenuBar(host, owner, MenuBarOf(owner)); }, Qt::QueuedConnection);
        return false;
    }
    // Building the bar's menus is slow: a bar that would look the same is kept, or shown again.
    QByteArray signature = BarSignature(menu, owner);
    if (bar->property(kShownProperty).toByteArray() != signature) {
        Empty(*bar);
        const BarOwner barOwner{owner};
        Fill(*bar, menu, &barOwner);
        bar->setProperty(kShownProperty, std::move(signature));
    } else if (!bar->isHidden()) {
        return false;
    }
    bar->show();
    return true;
}

void PlaceQtMenuBar(QWidget* host, const QRect& place)
{
    QMenuBar* bar = host ? BarOf(host) : nullptr;
    if (!bar)
        return;
    bar->setGeometry(place);
    // Qt leaves the items of a bar lower than they are out of its mouse handling: the items' font
    // shrinks until they fit the strip the program's layout gives the bar.
    QFont font = bar->font();
    for (int pixels = place.height() - 4; pixels >= 6 && bar->sizeHint().height() > place.height(); --pixels) {
        font.setPixelSize(pixels);
        bar->setFont(font);
    }
}

}  // namespace platform
