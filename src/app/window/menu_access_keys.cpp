/*
 * Marks access keys by looking each caption up in a fixed table and putting its ampersand form in
 * its place; captions the table lacks stay as they are. SetMenuAccessKeys walks the bar's
 * top-level entries and MarkMenu descends into each submenu in turn, passing over separators. A
 * caption that already holds an ampersand is left alone, so applying it a second time changes
 * nothing.
 */
#include "app/window/menu_access_keys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace kelvora::app {

namespace {

// `caption` must match the menu text exactly; `marked` is the same text with an ampersand before
// the letter to underline.
struct AccessKey {
  const char* caption;
  const char* marked;
};

// Within one menu no two items share a letter.
constexpr AccessKey AccessKeys[] = {
    {"File", "&File"},
    {"New", "&New"},
    {"Open", "&Open"},
    {"Recent", "&Recent"},
    {"Save", "&Save"},
    {"Save As ...", "Save &As ..."},
    {"Save Picture...", "Save &Picture..."},
    {"Exit", "E&xit"},
    {"View", "&View"},
    {"Show Images", "Show &Images"},
    {"Taons", "&Taons"},
    {"Spiral", "S&piral"},
    {"ShowSpin", "Show&Spin"},
    {"Show Numbers of Points", "Show &Numbers of Points"},
    {"Move to center", "&Move to center"},
    {"Run Plot", "&Run Plot"},
    {"Draw every step", "Draw &every step"},
    {"Draw at display rate", "Draw at &display rate"},
    {"Help", "&Help"},
    {"User Guide", "&User Guide"},
    {"English Help", "&English Help"},
    {"Russian Help", "&Russian Help"},
    {"Poland Help", "&Poland Help"},
    {"About", "&About"},
};

void MarkMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // Matching is exact and case-sensitive, spaces included, as in "Save As ...".
    if (!action->text().contains(QLatin1Char('&'))) action->setText(WithAccessKey(action->text()));
    // Submenus such as Show Images get their items marked at any depth.
    if (action->menu()) MarkMenu(action->menu());
  }
}

}  // namespace

QString WithAccessKey(const QString& caption) {
  for (const AccessKey& key : AccessKeys) {
    // The first entry whose caption matches wins.
    if (caption == QLatin1String(key.caption)) return QString::fromLatin1(key.marked);
  }
  return caption;
}

void SetMenuAccessKeys(QMenuBar* bar) {
  for (QAction* action : bar->actions()) {
    if (!action->text().contains(QLatin1Char('&'))) action->setText(WithAccessKey(action->text()));
    if (action->menu()) MarkMenu(action->menu());
  }
}

}  // namespace kelvora::app
