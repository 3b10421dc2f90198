// Module-wide objects and the per-thread table of events being published.
#include <gtest/gtest.h>

#include <thread>

#include "ombrex/VormxModuleConstants.h"
#include "ombrex/VormxModuleObjects.h"
#include "ombrex/VormxPublishedEvents.h"

namespace {

TEST(ModuleObjects, DefaultsExistFromLoad) {
  EXPECT_EQ(Vormx::WebSocketPortRange(), "50000-51000");
  EXPECT_TRUE(Vormx::EmptyEventNames().empty());
  EXPECT_EQ(Vormx::EmptyEventNames().GetBucketCount(), 272u);
  // Addresses are compared, not values: the constant and the accessor must be the same object.
  EXPECT_EQ(&Vormx::Constants::kNullJSONValue, &Vormx::NullJSONValue());
  EXPECT_TRUE(Vormx::EmptyString().empty());
}

TEST(PublishedEvents, EachThreadHasItsOwnTableFromItsFirstUseToItsEnd) {
  Vormx::PublishedEventsTable& mine = Vormx::CurrentThreadPublishedEvents();
  EXPECT_EQ(&mine, &Vormx::CurrentThreadPublishedEvents());
  // Taken after this thread has its table, so the count includes it. A second thread with a table
  // must then make it one higher.
  const std::size_t alive = Vormx::PublishedEventsTablesAlive();
  // Only the address matters, as the key. Both threads use the same key, which shows that their
  // entries do not mix.
  const int emitter = 0;
  mine.try_emplace(&emitter, Vormx::EmptyEventNames()).insert("changed");

  std::thread silent([] {});  // never asks: never gets a table
  silent.join();
  EXPECT_EQ(Vormx::PublishedEventsTablesAlive(), alive);

  std::size_t aliveInside = 0;
  std::thread publisher([&] {
    Vormx::PublishedEventsTable& theirs = Vormx::CurrentThreadPublishedEvents();
    EXPECT_NE(&theirs, &mine);
    EXPECT_TRUE(theirs.empty());
    EXPECT_EQ(theirs.GetBucketCount(), 272u);
    theirs.try_emplace(&emitter, Vormx::EmptyEventNames()).insert("closed");
    aliveInside = Vormx::PublishedEventsTablesAlive();
  });
  publisher.join();
  // The join orders the other thread's write before this read, so a plain variable is enough.
  EXPECT_EQ(aliveInside, alive + 1);
  EXPECT_EQ(Vormx::PublishedEventsTablesAlive(), alive) << "the thread's exit released its table";
  EXPECT_TRUE(mine.find(&emitter)->second.contains("changed"));
  EXPECT_FALSE(mine.find(&emitter)->second.contains("closed"));
  // This thread's table outlives the test, and the key is the address of a local that is about to
  // go.
  mine.erase(static_cast<const void*>(&emitter));
}

}  // namespace
