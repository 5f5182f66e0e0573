// Event packets read one after another by one reader, which reads each over the values of
// the last event of its name: every handler must still see exactly its own event.
#include "net/sio_packet.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/same_json.h"

using nlohmann::json;

namespace {

using testing_support::SameJson;

struct Delivered {
    std::string name;
    json args;
};

// What the plain reader gives for `data`, or nothing when it reads no event.
std::vector<Delivered> Fresh(const std::string& data) {
    std::vector<Delivered> out;
    net::sio::ReadEvent(data, [&](const std::string& n, const json& a) { out.push_back({n, a}); });
    return out;
}

TEST(EventReader, EachEventIsDeliveredAsReadAfresh) {
    const std::string stream[] = {
        R"(["gameObject",{"players":[{"id":"1","chips":[1,2]},{"id":"2"}],"turn":0}])",
        R"(["move",{"to":5}])",
        R"(["gameObject",{"players":[{"id":"3"}],"extra":"x"}])",  // fewer seats, a new member
        R"(["gameObject",{"players":"none"}])",
        R"(["gameObject"])",                    // no arguments
        R"(["gameObject",1,"two",[3]])",        // several
        R"(["gameObject",{"players":[{"id":)",  // cut short: no event
        R"(["gameObject",{"players":[{"id":"4"}]}])",
        R"([ "move" , {"to":6}])",  // not plainly written: read afresh
        R"(["m\u006fve",{"to":7}])",
        R"(["move",{"to":18446744073709551616}])",  // a number only nlohmann reads
        R"(["move",{"to":8}])",
        "[\"gameObject\",\"" + std::string(20000, 'x') + "\"]",  // too long to keep
        R"(["gameObject",{"turn":3}])",
        R"({"move":1})",
        R"([1,2])",
        "",
    };
    net::sio::EventReader reader;
    for (const auto& data : stream) {
        const auto expected = Fresh(data);
        std::vector<Delivered> got;
        const bool read = reader.Read(data, [&](const std::string& n, const json& a) {
            got.push_back({n, a});
        });
        EXPECT_EQ(read, !expected.empty()) << data;
        ASSERT_EQ(got.size(), expected.size()) << data;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, expected[i].name) << data;
            EXPECT_TRUE(SameJson(got[i].args, expected[i].args))
                << data << "\n got: " << got[i].args.dump();
        }
    }
}

TEST(EventReader, MoreNamesThanItKeepsAndEventsReadInsideAHandler) {
    net::sio::EventReader reader;
    // More names than the reader keeps values for, over and over.
    for (int round = 0; round < 3; ++round)
        for (int n = 0; n < 20; ++n) {
            const std::string name = "e" + std::to_string(n);
            const std::string data = "[\"" + name + "\",{\"n\":" + std::to_string(n + round) +
                                     ",\"r" + std::to_string(round) + "\":[1]}]";
            int calls = 0;
            reader.Read(data, [&](const std::string& got, const json& args) {
                ++calls;
                EXPECT_EQ(got, name);
                EXPECT_TRUE(SameJson(args, Fresh(data).at(0).args)) << args.dump();
            });
            EXPECT_EQ(calls, 1) << data;
        }
    // A handler that reads another event of its own name: both see their own.
    const std::string outer = R"(["gameObject",{"turn":1,"players":[1,2]}])";
    const std::string inner = R"(["gameObject",{"turn":2}])";
    json outerSeen, innerSeen, outerAfter;
    reader.Read(outer, [&](const std::string&, const json& args) {
        outerSeen = args;
        reader.Read(inner, [&](const std::string&, const json& a) { innerSeen = a; });
        outerAfter = args;
    });
    EXPECT_EQ(outerSeen, Fresh(outer).at(0).args);
    EXPECT_EQ(outerAfter, outerSeen);
    EXPECT_EQ(innerSeen, Fresh(inner).at(0).args);
    // And the next event of that name reads over what the outer one left.
    const std::string next = R"(["gameObject",{"players":[3]}])";
    reader.Read(next,
                [&](const std::string&, const json& a) { EXPECT_EQ(a, Fresh(next).at(0).args); });
}

}  // namespace
