// The sysop's policy: lock and allow flags of a pair against lock_policy and
// allow_policy, new users under "ALL", and what each ending leaves behind.
#include <gtest/gtest.h>

#include "door_fixture.h"

namespace tndm::testing {
namespace {

class DoorPolicy : public DoorTest {};

// The four endings the loop's checks branch on.
enum class Outcome { handed_on, new_user, locked_out, not_allowed };

TEST_F(DoorPolicy, FlagsAgainstPolicies) {
  struct Case {
    const char* lock_policy;
    const char* allow_policy;
    char lock_flag;   // 0: the caller has no pair
    char allow_flag;
    Outcome outcome;
  } cases[] = {
      {"Y", "Y", 'N', 'Y', Outcome::handed_on},
      {"Y", "Y", 'Y', 'Y', Outcome::locked_out},
      {"Y", "Y", 'y', 'Y', Outcome::handed_on},    // flags compare exactly
      {"N", "Y", 'Y', 'Y', Outcome::handed_on},    // lock flags not enforced
      {"", "Y", 'Y', 'Y', Outcome::locked_out},    // anything but "N" checks
      {"n", "Y", 'Y', 'Y', Outcome::locked_out},
      {"ALL", "Y", 'N', 'Y', Outcome::handed_on},  // "ALL" only turns away new users
      {"Y", "Y", 'N', 'N', Outcome::not_allowed},
      {"Y", "Y", 'N', 'y', Outcome::not_allowed},
      {"Y", "N", 'N', 'N', Outcome::handed_on},    // only "Y" enforces allow flags
      {"Y", "y", 'N', 'N', Outcome::handed_on},
      {"Y", "ALL", 'N', 'N', Outcome::handed_on},
      {"N", "Y", 'Y', 'N', Outcome::not_allowed},
      {"Y", "Y", 'Y', 'N', Outcome::locked_out},   // the lock is tested first
      {"Y", "Y", 0, 0, Outcome::new_user},
      {"N", "Y", 0, 0, Outcome::new_user},
      {"ALL", "Y", 0, 0, Outcome::locked_out},
  };
  for (const Case& c : cases) {
    std::string name = std::string("lock_policy '") + c.lock_policy + "' allow_policy '" + c.allow_policy +
                       "' flags " + (c.lock_flag ? std::string{c.lock_flag, c.allow_flag} : "(no pair)");
    configure({{13, c.lock_policy}, {15, c.allow_policy}});
    if (c.lock_flag)
      write("TNDM.NAM", alias_file({alias_record("JOHN SMITH", "JOHN DOE", c.lock_flag, c.allow_flag)}));
    else
      write("TNDM.NAM", alias_file({alias_record("MARY SMITH", "MARY JONES")}));
    // Removing the files each case may create keeps the exists checks below about this case only.
    for (const char* left : {"PCB1/CALLERS", "tndm$.bat", "NEWUSER.FLG"}) std::filesystem::remove(dir / left);
    // A marker: it survives only if the door did not hand on.
    write("PCB2/PCBOARD.SYS", "an earlier caller's");
    // USERS is rewritten because a handed-on case updates JOHN DOE's record.
    write("PCB2/USERS", users_file(users));

    ProgramRun result = run();
    EXPECT_EQ(result.exit_code, 0) << name;
    std::string log = file("PCB1/CALLERS");
    switch (c.outcome) {
      case Outcome::handed_on:
        EXPECT_EQ(log, log_lines({kStatus1, status2("JOHN DOE"), kStatus4})) << name;
        EXPECT_EQ(result.output, "Loading The Second Board\n") << name;
        break;
      case Outcome::new_user:
        EXPECT_EQ(log, log_lines({kStatus1, kStatus3})) << name;
        break;
      case Outcome::locked_out:
        // A new user under "ALL" is logged as new before being locked out; a pair is locked out
        // without that line.
        EXPECT_EQ(log, c.lock_flag ? log_lines({kStatus1, kStatus6}) : log_lines({kStatus1, kStatus3, kStatus6}))
            << name;
        // A pair is turned away before the loading message, a new user after it.
        EXPECT_EQ(result.output, c.lock_flag ? "" : "Loading The Second Board\n") << name;
        break;
      case Outcome::not_allowed:
        EXPECT_EQ(log, log_lines({kStatus1, kStatus7})) << name;
        EXPECT_EQ(result.output, "Loading The Second Board\n") << name;
        break;
    }
    // Only these two endings write tndm$.bat and overwrite the second PCBOARD.SYS.
    bool entered = c.outcome == Outcome::handed_on || c.outcome == Outcome::new_user;
    EXPECT_EQ(exists("tndm$.bat"), entered) << name;
    EXPECT_EQ(file("PCB2/PCBOARD.SYS") == "an earlier caller's", !entered) << name;
    // NEWUSER.FLG appears for every case without a pair, even when "ALL" then locks the caller
    // out.
    EXPECT_EQ(exists("NEWUSER.FLG"), c.lock_flag == 0) << name;
    // Every ending other than a hand-on leaves USERS exactly as written.
    if (c.outcome != Outcome::handed_on) {
      EXPECT_EQ(file("PCB2/USERS"), users_file(users)) << name;
    }
  }
}

TEST_F(DoorPolicy, LockedOutShowsItsDisplayWithoutAFinalPause) {
  configure({{14, "LOCKED.TXT"}});
  write("TNDM.NAM", alias_file({alias_record("JOHN SMITH", "JOHN DOE", 'Y', 'Y')}));
  write("LOCKED.TXT", "You are locked out.\r\n");
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "You are locked out.\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus6}));
}

TEST_F(DoorPolicy, NotAllowedShowsItsDisplayAfterTheLoadingMessage) {
  configure({{16, "NOTALLOW.TXT"}});
  write("TNDM.NAM", alias_file({alias_record("JOHN SMITH", "JOHN DOE", 'N', 'N')}));
  write("NOTALLOW.TXT", "Not yet, sorry.\n");
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "Loading The Second Board\nNot yet, sorry.\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus7}));
}

TEST_F(DoorPolicy, NewUserUnderAllWithoutAliasFile) {
  configure({{12, ""}, {13, "ALL"}});
  Caller stranger;
  stranger.name = "NOBODY KNOWN";
  set_caller(stranger);
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus8, kStatus3, kStatus6}));
  EXPECT_EQ(file("NEWUSER.FLG"), "");
  EXPECT_FALSE(exists("tndm$.bat"));
}

TEST_F(DoorPolicy, WhichPairDecides) {
  // Head records are never searched, a deleted pair never matches, and of two
  // pairs for one name the earlier decides.
  std::string head_pair = alias_record("JOHN SMITH", "MARY JONES");
  // Three head records naming JOHN SMITH, then a deleted pair with an empty name, then the pair
  // with JOHN DOE that decides over the later locked pair with MARY JONES.
  std::string file_bytes = head_pair + head_pair + head_pair;
  file_bytes += alias_record("", "MARY JONES");
  file_bytes += alias_record("JOHN SMITH", "JOHN DOE");
  file_bytes += alias_record("JOHN SMITH", "MARY JONES", 'Y', 'N');
  write("TNDM.NAM", file_bytes);
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status2("JOHN DOE"), kStatus4}));

  // With only head records the caller is new: record 0, limit 0.
  write("TNDM.NAM", head_pair + head_pair + head_pair);
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN SMITH", 0, 0)) << "a name in the head records is new";
}

TEST_F(DoorPolicy, MissingAliasFileIsCreatedEmptyAndTheCallerIsNew) {
  std::filesystem::remove(dir / "TNDM.NAM");
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_EQ(file("TNDM.NAM"), "");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus3}));
}

TEST_F(DoorPolicy, NoLogLinesWithLogModeY) {
  for (char lock_flag : {'Y', 'N'}) {
    configure({{20, "Y"}});
    write("TNDM.NAM", alias_file({alias_record("JOHN SMITH", "JOHN DOE", lock_flag, 'N')}));
    ProgramRun result = run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(file("PCB1/CALLERS"), "") << lock_flag;
    EXPECT_FALSE(exists("tndm$.bat")) << lock_flag;
  }
}

}  // namespace
}  // namespace tndm::testing
