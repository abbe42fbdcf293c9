// The user guide's committed pictures (docs/guide/images, shown by the guide
// in the source tree and copied into the build and the package) are what
// the program built here draws: the picture tool takes them again and every
// pixel must match. They are taken with the fonts scripts/install-deps.sh
// installs (fonts-liberation, fonts-dejavu-core).

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/window_test_registry.h"

namespace {

const QString GuideSource = QStringLiteral(KELVORA_GUIDE_SOURCE);
const QString Retake = QStringLiteral("retake them with `ninja -C build kelvora_guide_pictures` and commit them");
// Taking four pictures takes seconds; a hung tool fails the test instead.
constexpr int ToolTimeoutMs = 120000;

// The pictures the guide's page shows, by their names in images/.
QStringList NamedPictures() {
  QFile page(GuideSource + QStringLiteral("/index.html"));
  if (!page.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression image(QStringLiteral("src=\"images/([^\"]+)\""));
  QStringList names;
  for (const QRegularExpressionMatch& m : image.globalMatch(QString::fromUtf8(page.readAll()))) {
    names << m.captured(1);
  }
  names.sort();
  return names;
}

// Where two pictures differ, or an empty text when every pixel matches.
QString Difference(const QImage& committed, const QImage& made) {
  if (committed.size() != made.size()) {
    return QStringLiteral("%1×%2 pixels, the program draws %3×%4")
        .arg(committed.width()).arg(committed.height()).arg(made.width()).arg(made.height());
  }
  const QImage a = committed.convertToFormat(QImage::Format_ARGB32);
  const QImage b = made.convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  QPoint first;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (differing++ == 0) first = QPoint(x, y);
    }
  }
  if (differing == 0) return QString();
  return QStringLiteral("%1 pixels differ, the first at %2,%3").arg(differing).arg(first.x()).arg(first.y());
}

}  // namespace

class GuidePicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void picturesAreTakenWithTheInstalledFonts() {
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"Liberation Sans", "Liberation Serif", "DejaVu Sans"}) {
      QVERIFY2(families.contains(QString::fromLatin1(family)),
               qPrintable(QStringLiteral("the font %1 is missing: run scripts/install-deps.sh").arg(family)));
    }
  }

  void committedPicturesAreWhatTheProgramDraws() {
    const QStringList named = NamedPictures();
    QVERIFY2(!named.isEmpty(), "the guide shows no pictures");
    QTemporaryDir work;
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(KELVORA_GUIDE_SHOTS_TOOL), {work.path()});
    QVERIFY2(tool.waitForFinished(ToolTimeoutMs), "the picture tool did not finish");
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(tool.readAllStandardError())));
    QStringList made = QDir(work.path()).entryList(QDir::Files);
    made.sort();
    QCOMPARE(made, named);
    for (const QString& name : named) {
      QImage committed;
      QVERIFY2(committed.load(GuideSource + QStringLiteral("/images/") + name, "PNG"),
               qPrintable(QStringLiteral("docs/guide/images/%1 is missing or no PNG: %2").arg(name, Retake)));
      QImage drawn;
      QVERIFY(drawn.load(work.filePath(name), "PNG"));
      const QString difference = Difference(committed, drawn);
      QVERIFY2(difference.isEmpty(),
               qPrintable(QStringLiteral("docs/guide/images/%1: %2; %3").arg(name, difference, Retake)));
    }
  }
};

KELVORA_WINDOW_TEST(guide_pictures_test, GuidePicturesTest)
#include "guide_pictures_test.moc"
