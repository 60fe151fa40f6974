#include "platform/menu/qt/QtMenus.h"

#include "platform/controls/AnsiText.h"
#include "platform/menu/Menu.h"

#include <QAction>
#include <QMenu>

namespace platform {
namespace {

QString ToQt(const std::string& text)
{
    const std::u16string wide = FromAnsi(text);
    QString out = QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
    return out.replace(QLatin1Char('\t'), QLatin1String("    "));
}

void Fill(QMenu& qmenu, HMENU menu)
{
    for (const MenuItemView& item : MenuItems(menu)) {
        if (item.flags & MF_SEPARATOR) {
            qmenu.addSeparator();
            continue;
        }
        if (item.popup) {
            QMenu* sub = qmenu.addMenu(ToQt(item.text));
            Fill(*sub, item.popup);
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            continue;
        }
        QAction* action = qmenu.addAction(ToQt(item.text));
        action->setData(item.id);
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        action->setCheckable((item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
    }
}

}  // namespace

UINT TrackQtPopup(HMENU menu, POINT screenPoint, QWidget* parent)
{
    QMenu qmenu(parent);
    Fill(qmenu, menu);
    QAction* chosen = qmenu.exec(QPoint(screenPoint.x, screenPoint.y));
    return chosen ? chosen->data().toUInt() : 0;
}

}  // namespace platform
