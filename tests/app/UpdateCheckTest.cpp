/*
 * Checks how the text of a version list becomes an answer for the user. Each row of a table goes
 * through ReadUpdateAnswer against 3.3.3, and both the kind and the text of the result are
 * compared. The second test pins the messages and the request path, which must match to the
 * character.
 */
#include "app/UpdateCheck.h"

#include <gtest/gtest.h>

#include "app/ProductSite.h"

// The version list's answer against version 3.3.3, silent and not.
TEST(UpdateCheck, AnswersOfTheVersionListByCase) {
  using K = TUpdateAnswer::Kind;
  // Version parts compare as numbers: 3.3.10 is newer than 3.3.3, although as text it would sort
  // before it.
  const std::string newer = "Имеется обновление для программы: версия 3.3.10 перейти к утилите автообновления?";
  const std::string current = "Программа актуальна (версия 3.3.3), обновлений не требуется!";
  struct Case {
    std::string answer;
    bool silent;
    K kind;
    std::string text;
  };
  // Silent suppresses the up-to-date and not-found messages, while a newer version and a blank
  // answer are still reported. An entry under 4= does not count, so 4=3.9.9 alone reads as not
  // found.
  for (const Case& c : {
           Case{"5=3.3.10", false, K::NewerVersion, newer},
           Case{"5=3.3.10", true, K::NewerVersion, newer},
           Case{"4=9.9.9\r\n5=3.3.10\r\n", true, K::NewerVersion, newer},
           Case{"5=3.3.3", false, K::Message, current},
           Case{"5=3.3.3", true, K::Silent, ""},
           Case{"5=3.2.99", false, K::Message, current},
           Case{"4=3.9.9", false, K::Message, kUpdateInfoNotFound},
           Case{"4=3.9.9", true, K::Silent, ""},
           Case{"5=", false, K::Message, kUpdateInfoNotFound},
           Case{"5=3.x", false, K::Message, kUpdateInfoNotFound},
           Case{"5=3..3", false, K::Message, kUpdateInfoNotFound},
           Case{"5=<b>3.4</b>", true, K::Silent, ""},
           Case{"", false, K::Message, UpdateConnectionMessage()},
           Case{" \r\n ", true, K::Message, UpdateConnectionMessage()},
       }) {
    const TUpdateAnswer a = ReadUpdateAnswer(c.answer, "3.3.3", c.silent);
    EXPECT_EQ(a.kind, c.kind) << c.answer << " silent " << c.silent;
    EXPECT_EQ(a.text, c.text) << c.answer;
  }
  // The version is also handed over on its own, without the 5= prefix.
  EXPECT_EQ(ReadUpdateAnswer("5=3.3.10", "3.3.3", false).serverVersion, "3.3.10");
}

TEST(UpdateCheck, MessagesNameTheSiteAndTheRequestIsBuiltLiterally) {
  EXPECT_EQ(UpdateDeclinedMessage(), std::string("Вы можете загрузить обновление из пользовательского раздела сайта ") +
                                         kProductWebAddress +
                                         "\n или воспользоваться утилитой автообновления программы в любое удобное "
                                         "для Вас время.");
  EXPECT_EQ(UpdateConnectionMessage(),
            std::string("Утилита автообновления не смогла соединиться с сервером.\nПопробуйте загрузить обновление "
                        "из пользовательского раздела сайта ") +
                kProductWebAddress);
  EXPECT_EQ(UpdateDescriptionRequest(), "/update/get_update_descr.php?product=5");
  // rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(std::string(kUpdateServerBase).rfind("https://", 0), 0U);
}
