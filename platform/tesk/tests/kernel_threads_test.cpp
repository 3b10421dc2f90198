/*
 * Runs the kernel from several threads at once: pool workers restore and re-save parts that the
 * main thread then deletes, plain threads attach numbers to one shared face while others read it,
 * and threads make and delete bodies of their own. The tests end by comparing totals that a lost
 * or doubled update would disturb, such as live entities, deletions by thread and attributes on a
 * face. A thread gets its modeller from the pool's start hook or from a ModellerScope at the top
 * of its function. The plain threads wait for a shared flag, so that their loops overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tesk/attrib_transvoy_id.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/modeller.h"
#include "tesk/test_builder.h"
#include "tesk/thread_work.h"

namespace {

// The pool expects 1 for success and 0 for failure from its hooks, so the outcome is turned into
// that form.
int startHook() { return api_start_modeller(0).ok() ? 1 : 0; }
int stopHook() { return api_stop_modeller().ok() ? 1 : 0; }

// Restores one part per run request, as the part tasks of an assembly import do, and
// queues the lists for the main thread to delete.
class PartRestorer : public thread_work_base {
public:
    explicit PartRestorer(std::vector<std::vector<unsigned char>> files) : m_files(std::move(files)) {}
    // Waits in this destructor because the members below are destroyed right after it; a request
    // still running then would use a dead file list or mutex.
    ~PartRestorer() override { sync(); }

    // Guards the restored lists. The counters are atomic, and the files are only read once the
    // object is built.
    std::mutex mutex;
    std::vector<ENTITY_LIST> restored;
    std::atomic<int> failures{0};
    std::atomic<int> savedOldVersion{0};

protected:
    void process(void* arg) override {
        // The pointer carries the request's number itself and is never dereferenced. The remainder
        // spreads requests over the files: with 3 files, request 7 restores file 1, and 60
        // requests restore each file 20 times.
        const auto index = reinterpret_cast<std::size_t>(arg);
        const auto& bytes = m_files[index % m_files.size()];
        ENTITY_LIST list;
        if (!api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), list).ok()) {
            failures.fetch_add(1);
            return;
        }
        // Each worker saves in an older version on its own thread.
        if (set_save_file_version(31, 0).ok()) {
            std::vector<unsigned char> resaved;
            // Reading the header back shows that the buffer really was written as version 31, not
            // just that the save call succeeded.
            kernel_file_header header;
            if (api_save_entity_list_to_buffer(list, resaved).ok() &&
                api_get_file_header(resaved.data(), resaved.size(), header).ok() && header.save_major == 31) {
                savedOldVersion.fetch_add(1);
            }
        }
        // Locked only for the hand-over, so that restoring and saving can overlap between workers.
        std::lock_guard lock(mutex);
        restored.push_back(list);
    }

private:
    std::vector<std::vector<unsigned char>> m_files;
};

TEST(KernelThreadsTest, PartsRestoreOnWorkerThreadsAndTheMainThreadDeletesThem) {
    tesk::testing::ModellerScope modeller;
    // Taken before any box exists. The boxes are deleted again once saved, so the count returns to
    // this value only if the restored entities are all deleted too.
    const std::size_t liveBefore = tesk::testing::liveEntityCount();
    std::vector<std::vector<unsigned char>> files;
    for (int i = 1; i <= 3; ++i) {
        BODY* box = tesk::testing::makeBox(i);
        tesk::testing::colourBodyAndFaces(box);
        ENTITY_LIST list;
        list.add(box);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(api_save_entity_list_to_buffer(list, bytes).ok());
        files.push_back(bytes);
        api_del_entity_list(list);
    }
    ASSERT_EQ(thread_work_base::initialize(4, startHook, stopHook), 1);
    {
        // The inner scope destroys the restorer, which waits for its requests, before the pool is
        // terminated.
        PartRestorer restorer(files);
        for (std::size_t i = 0; i < 60; ++i) {
            restorer.run(reinterpret_cast<void*>(i));
        }
        // After this no worker touches the restored lists, so the main thread can read them
        // without the mutex.
        restorer.sync();
        EXPECT_EQ(restorer.failures.load(), 0);
        EXPECT_EQ(restorer.savedOldVersion.load(), 60);
        ASSERT_EQ(restorer.restored.size(), 60u);
        EXPECT_EQ(get_save_file_major_version(), get_major_version()) << "workers set their own version";
        // Drops what was recorded while the boxes were made and restored. A single entry for the
        // main thread at the end then shows that no worker deleted an entity.
        tesk::testing::resetDeletionRecord();
        for (ENTITY_LIST& list : restorer.restored) {
            ASSERT_TRUE(api_del_entity_list(list).ok());
        }
    }
    thread_work_base::terminate();
    EXPECT_EQ(tesk::testing::liveEntityCount(), liveBefore);
    const auto deletions = tesk::testing::deletionsByThread();
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_EQ(deletions.begin()->first, std::this_thread::get_id());
}

TEST(KernelThreadsTest, NumberingOneFaceFromSeveralThreadsWhileOthersReadItsChain) {
    tesk::testing::ModellerScope modeller;
    BODY* box = tesk::testing::makeBox();
    FACE* face = box->faces()[0];
    api_add_generic_named_attribute(face, "ATTRIB_XTESK_ID", "f0");
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while threads are
        // starting. The rest is captured by reference and outlives the threads, which are joined
        // below.
        threads.emplace_back([&, t] {
            tesk::testing::ModellerScope threadModeller;
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 200; ++i) {
                // Threads 0 and 2 write, threads 1 and 3 read. Two writers with 200 rounds each
                // give the 400 attributes counted at the end.
                if (t % 2 == 0) {
                    new ATTRIB_TRANSVOY_ID(face, 7);
                } else {
                    ATTRIB_GEN_NAME* found = nullptr;
                    EXPECT_TRUE(api_find_named_attribute(face, "ATTRIB_XTESK_ID", found).ok());
                    EXPECT_NE(found, nullptr);
                    ATTRIB_TRANSVOY_ID* id = ATTRIB_TRANSVOY_ID::find(face);
                    // Null is allowed, as a reader may look before the first number is attached.
                    // Once one is found it must already hold 7; another value would mean it was
                    // visible before it was fully built.
                    if (id) {
                        EXPECT_EQ(id->number(), 7);
                    }
                }
            }
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    int numbers = 0;
    for (ATTRIB* a = face->attrib(); a; a = a->next()) numbers += is_ATTRIB_TRANSVOY_ID(a) ? 1 : 0;
    EXPECT_EQ(numbers, 400);
    box->lose();
}

// Threads making, numbering and losing entities of their own at once, and one face they all
// number: the live set, the deletion record and the serials stay exact.
TEST(KernelThreadsTest, EntitiesMadeAndLostOnManyThreadsAtOnceAreKeptExactly) {
    constexpr int kThreads = 8;
    constexpr int kBodies = 20;
    tesk::testing::ModellerScope modeller;
    BODY* shared = tesk::testing::makeBox();
    FACE* sharedFace = shared->faces()[0];
    // Taken after the shared box is made, so this baseline includes the box's own entities.
    const std::size_t liveBefore = tesk::testing::liveEntityCount();
    tesk::testing::resetDeletionRecord();
    std::mutex mutex;
    std::vector<std::size_t> serials;
    // One slot for each thread, sized before the threads start, so each thread writes its own
    // element without a lock and nothing reallocates.
    std::vector<std::thread::id> ids(kThreads);
    std::vector<std::size_t> lost(kThreads, 0);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            tesk::testing::ModellerScope threadModeller;
            ids[static_cast<std::size_t>(t)] = std::this_thread::get_id();
            while (!go) std::this_thread::yield();
            // Serials are gathered locally and merged once under the mutex; locking in the loop
            // would line the threads up and hide the races this test is after.
            std::vector<std::size_t> mine;
            for (int b = 0; b < kBodies; ++b) {
                BODY* body = tesk::testing::makeFaces(5);
                mine.push_back(body->serial());
                for (FACE* face : body->faces()) {
                    mine.push_back((new ATTRIB_TRANSVOY_ID(face, t))->serial());
                    mine.push_back(face->serial());
                }
                mine.push_back((new ATTRIB_TRANSVOY_ID(sharedFace, t))->serial());
                EXPECT_TRUE(tesk::is_alive(body));
                // Counted before the deletion, while the body can still be asked. Faces count
                // twice because each carries one number attribute: 5 faces give 1 + 2 * 5 = 11,
                // plus edges and vertices. The number on the shared face is left out, as it
                // outlives the body.
                const std::size_t made = 1 + 2 * body->faces().size() + body->edges().size() + body->vertices().size();
                ASSERT_TRUE(api_del_entity(body).ok());
                EXPECT_FALSE(tesk::is_alive(body));
                lost[static_cast<std::size_t>(t)] += made;
            }
            std::lock_guard lock(mutex);
            serials.insert(serials.end(), mine.begin(), mine.end());
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(tesk::testing::liveEntityCount(), liveBefore + kThreads * kBodies) << "the shared face's numbers stay";
    const auto deletions = tesk::testing::deletionsByThread();
    ASSERT_EQ(deletions.size(), static_cast<std::size_t>(kThreads));
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(deletions.at(ids[static_cast<std::size_t>(t)]), lost[static_cast<std::size_t>(t)]);
    // Sorting puts equal serials side by side, so one pass finds a duplicate even when two
    // different threads received it.
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(std::adjacent_find(serials.begin(), serials.end()), serials.end()) << "a serial given twice";
    int numbers = 0;
    for (ATTRIB* a = sharedFace->attrib(); a; a = a->next()) numbers += is_ATTRIB_TRANSVOY_ID(a) ? 1 : 0;
    EXPECT_EQ(numbers, kThreads * kBodies);
    shared->lose();
    // Losing the shared box also takes the 160 numbers on its face. Its body, 6 faces, 12 edges
    // and 8 vertices were part of the baseline, so the count ends 27 below it.
    EXPECT_EQ(tesk::testing::liveEntityCount(), liveBefore - (1 + 6 + 12 + 8));
}

}  // namespace
