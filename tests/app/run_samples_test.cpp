// The run plot's bounded sample store: evenly spaced samples from the first
// step on, never more than its capacity, and a new record when the model
// goes back to an earlier step.

#include <QTest>
#include <algorithm>
#include <vector>

#include "app/plot/run_samples.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using kelvora::app::RunSamples;

namespace {

RunStats AtStep(std::int64_t step) {
  RunStats s;
  s.Step = step;
  // The energy is step / 4, so each kept sample's value shows which step it came from.
  s.KineticEnergy = static_cast<Extended>(step) / 4;
  return s;
}

std::vector<std::int64_t> KeptSteps(const RunSamples& samples) {
  std::vector<std::int64_t> steps;
  for (const RunStats& s : samples.Kept()) steps.push_back(s.Step);
  return steps;
}

std::vector<std::int64_t> Steps(std::int64_t first, std::int64_t last, std::int64_t stride) {
  std::vector<std::int64_t> steps;
  // The stride count includes `first` and never passes `last`. For example, Steps(0, 20, 4) is 0,
  // 4, 8, 12, 16, 20.
  for (std::int64_t s = first; s <= last; s += stride) steps.push_back(s);
  return steps;
}

}  // namespace

class RunSamplesTest : public QObject {
  Q_OBJECT

 private slots:
  void boundedAndEvenlySpaced_data();
  void boundedAndEvenlySpaced();
  void valuesTravelWithTheirStep();
  void sameStepIsIgnored();
  void earlierStepStartsOver();
  void changesAreReportedOnce();
  void potentialOnlyEveryFewOffers_data();
  void potentialOnlyEveryFewOffers();
};

void RunSamplesTest::boundedAndEvenlySpaced_data() {
  QTest::addColumn<int>("capacity");
  QTest::addColumn<int>("lastStep");
  QTest::addColumn<int>("stride");
  // Steps 0..lastStep are offered; the store halves when it fills up.
  QTest::newRow("below capacity") << 8 << 6 << 1;
  // Eight offers, 0 to 7, fill capacity 8, and halving keeps 0, 2, 4, 6. With capacity 7 this
  // rounds up to 8 and gives the same result. Capacity 1 keeps only step 0.
  QTest::newRow("fills and halves once") << 8 << 7 << 2;
  QTest::newRow("one past the first halving") << 8 << 8 << 2;
  QTest::newRow("halved twice") << 8 << 20 << 4;
  QTest::newRow("long run") << 8 << 1000 << 256;
  QTest::newRow("odd capacity rounds up") << 7 << 7 << 2;
  QTest::newRow("smallest store") << 1 << 5 << 8;
  QTest::newRow("default store, long run") << int(RunSamples::DefaultCapacity) << 100000 << 32;
}

void RunSamplesTest::boundedAndEvenlySpaced() {
  QFETCH(int, capacity);
  QFETCH(int, lastStep);
  QFETCH(int, stride);
  RunSamples samples(static_cast<std::size_t>(capacity));
  for (int step = 0; step <= lastStep; ++step) samples.Offer(AtStep(step));
  QCOMPARE(samples.Stride(), stride);
  QCOMPARE(KeptSteps(samples), Steps(0, lastStep, stride));
  // The kept count stays strictly below the capacity rounded up to even: 8 for capacity 7. A store
  // of 1 is the exception, since it keeps its one sample.
  QVERIFY(samples.Kept().size() < static_cast<std::size_t>(capacity + capacity % 2) ||
          capacity < 2);
}

void RunSamplesTest::valuesTravelWithTheirStep() {
  RunSamples samples(4);
  for (int step = 10; step <= 30; ++step) samples.Offer(AtStep(step));
  for (const RunStats& s : samples.Kept()) QCOMPARE(s.KineticEnergy, static_cast<Extended>(s.Step) / 4);
  // Spacing counts from the first offered step: capacity 4 over steps 10 to 30 keeps 10, 18, 26.
  QCOMPARE(KeptSteps(samples), Steps(10, 30, 8));
}

void RunSamplesTest::sameStepIsIgnored() {
  // A run continued after Stop offers its starting state again.
  RunSamples samples;
  // The repeated steps 2 and 3 add nothing.
  for (int step : {0, 1, 2, 2, 3, 3}) samples.Offer(AtStep(step));
  QCOMPARE(KeptSteps(samples), Steps(0, 3, 1));
}

void RunSamplesTest::earlierStepStartsOver() {
  RunSamples samples(4);
  for (int step = 0; step <= 9; ++step) samples.Offer(AtStep(step));
  // Steps 0 to 9 into capacity 4 halve twice, leaving 0, 4, 8.
  QCOMPARE(samples.Stride(), 4);
  for (int step = 0; step <= 2; ++step) samples.Offer(AtStep(step));
  // Going back to step 0 resets the stride to 1 and drops the old record.
  QCOMPARE(samples.Stride(), 1);
  QCOMPARE(KeptSteps(samples), Steps(0, 2, 1));
}

void RunSamplesTest::changesAreReportedOnce() {
  RunSamples samples(4);
  // Nothing is reported before the first offer.
  QVERIFY(!samples.TakeChanged());
  samples.Offer(AtStep(0));
  QVERIFY(samples.TakeChanged());
  QVERIFY(!samples.TakeChanged());
  samples.Offer(AtStep(0));  // ignored: nothing new to draw
  QVERIFY(!samples.TakeChanged());
  // Steps 1 to 4 fill capacity 4 and halve it to 0, 2, 4 at stride 2, which is a change.
  for (int step = 1; step <= 4; ++step) samples.Offer(AtStep(step));
  QVERIFY(samples.TakeChanged());
  samples.Offer(AtStep(5));  // between two kept steps at stride 2
  QVERIFY(!samples.TakeChanged());
  samples.Clear();
  // Clear counts as a change, so the chart is redrawn empty.
  QVERIFY(samples.TakeChanged());
  QVERIFY(samples.Kept().empty());
}

void RunSamplesTest::potentialOnlyEveryFewOffers_data() {
  QTest::addColumn<int>("capacity");
  QTest::addColumn<int>("firstStep");
  QTest::addColumn<int>("lastStep");
  const int every = static_cast<int>(RunSamples::PotentialEvery);
  QTest::newRow("short run") << 64 << 0 << every + 3;
  QTest::newRow("from a later step") << 64 << 7 << 7 + 3 * every;
  QTest::newRow("halved below the potential's spacing") << 8 << 0 << 40;
  QTest::newRow("stride beyond the potential's spacing") << 8 << 0 << 40 * every;
}

void RunSamplesTest::potentialOnlyEveryFewOffers() {
  QFETCH(int, capacity);
  QFETCH(int, firstStep);
  QFETCH(int, lastStep);
  RunSamples samples(static_cast<std::size_t>(capacity));
  std::vector<std::int64_t> measured;
  for (int step = firstStep; step <= lastStep; ++step) {
    // In this form of Offer, the callback builds the sample and is told whether to include the
    // potential. `measured` records each call.
    samples.Offer(step, [&measured, step](bool withPotential) {
      measured.push_back(step);
      RunStats s = AtStep(step);
      if (withPotential) s.PotentialEnergy = s.TotalEnergy = -static_cast<Extended>(step);
      return s;
    });
  }
  for (const RunStats& s : samples.Kept()) {
    const std::int64_t n = s.Step - firstStep;
    // The potential is present exactly on steps whose offset from firstStep is a multiple of
    // PotentialEvery.
    QCOMPARE(s.PotentialEnergy.has_value(), n % RunSamples::PotentialEvery == 0);
    if (s.PotentialEnergy) QCOMPARE(*s.PotentialEnergy, -static_cast<Extended>(s.Step));
  }
  // The first kept sample always has offset 0, so it holds the potential.
  QVERIFY(samples.Kept().front().PotentialEnergy.has_value());
  // Only steps that were kept were measured, each once: the offers
  // between kept steps cost nothing.
  QVERIFY(std::is_sorted(measured.begin(), measured.end()));
  QVERIFY(std::adjacent_find(measured.begin(), measured.end()) == measured.end());
  for (const RunStats& s : samples.Kept()) {
    QVERIFY(std::binary_search(measured.begin(), measured.end(), s.Step));
  }
  // With a stride above 1, fewer measurements than offers were made.
  QVERIFY(measured.size() < static_cast<std::size_t>(lastStep - firstStep + 1) || samples.Stride() == 1);
  // Once the stride reaches the potential's spacing, every sample holds it.
  if (samples.Stride() >= RunSamples::PotentialEvery) {
    for (const RunStats& s : samples.Kept()) QVERIFY(s.TotalEnergy.has_value());
  }
}

// Registers RunSamplesTest as a test that runs without windows.
KELVORA_GUILESS_TEST(run_samples_test, RunSamplesTest)
#include "run_samples_test.moc"
