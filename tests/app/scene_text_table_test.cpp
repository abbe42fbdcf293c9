// The committed table of scene texts against the window's own drawing: every
// number drawn by the window's canvas in its font and by the canvas that
// draws without the window gives the same pixels, wherever it lands. When the
// font or its rendering changes this fails; tools/scene_glyphs then writes
// the table again.

#include <QTest>
#include <string>

#include "app/platform/fonts.h"
#include "app/window/scene_canvas.h"
#include "kelvora/image_canvas.h"
#include "kelvora/scene_text.h"
#include "support/window_test_registry.h"

using namespace kelvora;

namespace {

constexpr int Width = 48, Height = 30;

// Where a text lands: well inside, and over each edge of the picture.
constexpr QPoint Places[] = {{12, 9}, {-5, 9}, {40, 9}, {12, -6}, {12, 24}, {-9, -7}, {44, 27}};

QString Differences(const app::SceneCanvas& window, const ImageCanvas& core) {
  QString found;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      if (window.PixelAt(x, y) != core.PixelAt(x, y)) {
        found += QStringLiteral(" (%1,%2): window %3 table %4")
                     .arg(x)
                     .arg(y)
                     .arg(window.PixelAt(x, y), 6, 16)
                     .arg(core.PixelAt(x, y), 6, 16);
      }
    }
  }
  return found;
}

}  // namespace

class SceneTextTableTest : public QObject {
  Q_OBJECT

 private slots:
  void boxSizesMatchTheFont() {
    const app::SceneCanvas window(app::SansFont(11));
    QCOMPARE(SceneTextHeight(), window.TextHeight());
    for (const TextPicture& p : SceneTextPictures()) {
      QCOMPARE(p.Advance, window.TextWidth(std::string(p.Text)));
    }
  }

  void everyNumberDrawsTheSamePixels_data() {
    QTest::addColumn<QString>("text");
    for (int n = 0; n <= 100; ++n) QTest::addRow("%d", n) << QString::number(n);
  }
  void everyNumberDrawsTheSamePixels() {
    QFETCH(QString, text);
    const std::string t = text.toStdString();
    QVERIFY(FindTextPicture(t) != nullptr);
    for (const QPoint& at : Places) {
      app::SceneCanvas window(app::SansFont(11));
      window.Resize(Width, Height);
      ImageCanvas core(Width, Height);
      for (Canvas* c : {static_cast<Canvas*>(&window), static_cast<Canvas*>(&core)}) {
        c->SetBrushColor(colors::Maroon);
        c->SetFontColor(colors::Yellow);
        c->TextOut(at.x(), at.y(), t);
      }
      const QString differences = Differences(window, core);
      QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("at %1,%2:%3").arg(at.x()).arg(at.y()).arg(differences)));
    }
  }
};

KELVORA_WINDOW_TEST(scene_text_table_test, SceneTextTableTest)
#include "scene_text_table_test.moc"
