/*
 * Checks the system and user prompts that kClassChatDimProcess builds as JSON text, and how
 * kClassChatVimo loads its inputs and exposes the results. A builder receives the company, the
 * chat settings and the selection, then cGetRoleSystem and cGetRoleUser hand out the texts; the
 * level in the selection decides keys, counts and the parent object. Structure is compared through
 * key lists from a Python parser, wording through searches in the raw text. The helpers at the top
 * supply one complete set of inputs, which single tests then alter.
 */
#include "ChatRig.h"

#include "ai/kClassChatDimProcess.h"
#include "ai/kClassChatVimo.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

namespace {

// A company with all the fields that the request demands. The values also exercise the dot rule of
// the JSON writer: the 39-character website gains a final dot, while the regulatory and competitor
// texts are short and lose theirs.
kCompanyContext acme()
{
    kCompanyContext c;
    c.Name = QStringLiteral("Acme");
    c.Website = QStringLiteral("https://www.acme-industries.example.com");
    c.Mission = QStringLiteral("Make everything");
    c.Industry = QStringLiteral("Manufacturing");
    c.Regulatory = QStringLiteral("ISO, OSHA...");
    c.Competitors = QStringLiteral("Globex, Initech.");
    return c;
}

// The tag es is written into the language keys, and the prompts name the language as "Spanish
// (es)", made of LanguageName and LanguageTag.
kChatSettings spanish()
{
    kChatSettings s;
    s.LanguageCode = 13;
    s.LanguageDisplayName = QStringLiteral("Español");
    s.LanguageTag = QStringLiteral("es");
    s.LanguageName = QStringLiteral("Spanish");
    return s;
}

// The parent name and definition are filled in for all levels, also for level 1, whose request
// must leave them out.
kModelSelection selection(int pModelType, int pLevel)
{
    kModelSelection s;
    s.ModelID = QStringLiteral("M1");
    s.ModelType = pModelType;
    s.Level = pLevel;
    s.ParentName = QStringLiteral("Sell products");
    s.ParentDefinition = QStringLiteral("Everything about selling");
    return s;
}

struct Prompts
{
    QString system;
    QString user;
    bool userOk = false;
};

// Builds both prompts with a new builder, so no text or selection carries over between cases. The
// inputs go in before either prompt is requested. Only the result of the user prompt is kept,
// because that is the one that depends on the company being complete.
Prompts build(int pLevel, const kCompanyContext& pCompany = acme(), int pModelType = 20)
{
    kClassChatDimProcess builder;
    builder.cSetCompanyContext(pCompany);
    builder.cSetChatSettings(spanish());
    builder.cSetSelection(selection(pModelType, pLevel));
    Prompts prompts;
    builder.cGetRoleSystem(prompts.system);
    prompts.userOk = builder.cGetRoleUser(prompts.user);
    return prompts;
}

}  // namespace

TEST(ChatPrompt, SystemPromptOfEachLevelHasTheKeysInOrder)
{
    // root, items, sorting and enforcement are the key lists of single JSON objects, joined with
    // commas in written order. A key that is moved, renamed or added therefore fails the test,
    // even if the document stays valid JSON.
    const struct
    {
        int level;
        const char* root;
        const char* items;
        const char* sorting;
        // One entry for each examples object, in document order. Levels 1 and 2 give a single
        // incorrect and correct pair in the first three, and from level 4 on the pair appears
        // twice in the same object. A parser that folds repeated keys could not show this.
        QStringList repeated;  // "examples" objects of the naming rules
        const char* enforcement;
    } cases[] = {
        {1, "role,profile,description,response_constraints,writing_guidelines,response_format,macroprocess_naming_rules,guidelines",
         "category,macroprocess,description",
         "default_field,default_order,allowed_fields,allowed_orders,strict_enforcement,force_sorting_after_generation",
         {"incorrect,correct", "incorrect,correct", "incorrect,correct", "incorrect"},
         "strict_count_limits,force_minimum_macroprocesses,description_length_limit,fallback_strategy,translate_fallback_data,"
         "post_processing_cleanup"},
        {2, "role,profile,description,response_constraints,writing_guidelines,response_format,process_naming_rules,guidelines",
         "process,description", "default_field,default_order,allowed_fields,allowed_orders,strict_enforcement,force_sorting_after_generation",
         {"incorrect,correct", "incorrect,correct", "incorrect,correct", "incorrect"},
         "strict_count_limits,force_minimum_processes,description_length_limit,fallback_strategy,translate_fallback_data,post_processing_cleanup"},
        {4, "role,profile,description,response_constraints,writing_guidelines,response_format,task_naming_rules,guidelines",
         "task,description", "default_field,default_order,allowed_fields,allowed_orders,strict_enforcement,force_sorting_after_generation",
         {"incorrect,correct,incorrect,correct", "incorrect,correct,incorrect,correct", "incorrect,correct,incorrect,correct",
          "incorrect,incorrect,correct"},
         "strict_count_limits,force_minimum_tasks,description_length_limit,fallback_strategy,translate_fallback_data,post_processing_cleanup"},
        {5, "role,profile,description,response_constraints,writing_guidelines,response_format,task_naming_rules,guidelines",
         "task,description", "default_field,default_order,allowed_fields,allowed_orders,strict_enforcement,force_sorting_after_generation",
         {"incorrect,correct,incorrect,correct", "incorrect,correct,incorrect,correct", "incorrect,correct,incorrect,correct",
          "incorrect,incorrect,correct"},
         "strict_count_limits,force_minimum_tasks,description_length_limit,fallback_strategy,translate_fallback_data,post_processing_cleanup"},
        {7, "role,profile,description,response_constraints,writing_guidelines,response_format,subtask_naming_rules,guidelines",
         "subtask,description", "default_field,default_order,allowed_fields,allowed_orders,strict_enforcement,force_sorting_after_generation",
         {"incorrect,correct,incorrect,correct", "incorrect,correct,incorrect,correct", "incorrect,correct,incorrect,correct",
          "incorrect,incorrect,correct"},
         "strict_count_limits,force_minimum_subtasks,description_length_limit,fallback_strategy,translate_fallback_data,post_processing_cleanup"},
    };
    // The documents are parsed in one call and come back in the order of the cases, which lets
    // index walk along with the loop below.
    QList<QByteArray> documents;
    for (const auto& c : cases)
        documents << build(c.level).system.toUtf8();
    const QList<QStringList> parsed = vimotest::pythonObjectKeys(documents);
    // The loop indexes parsed, so a different size has to stop the test here. The first entry is
    // printed to show what came back instead.
    ASSERT_EQ(parsed.size(), documents.size()) << parsed.value(0).join('|').toStdString();
    int index = 0;
    for (const auto& c : cases) {
        const QStringList& keys = parsed[index++];
        // The root object comes last in the list, after the objects nested in it.
        EXPECT_EQ(keys.last(), QString::fromLatin1(c.root)) << c.level;
        EXPECT_TRUE(keys.contains(QString::fromLatin1(c.items))) << c.level;
        EXPECT_TRUE(keys.contains(QString::fromLatin1(c.sorting))) << c.level;
        EXPECT_TRUE(keys.contains(QString::fromLatin1(c.enforcement))) << c.level;
        EXPECT_TRUE(keys.contains(QStringLiteral("structure,examples,conventions,restrictions,naming_rules_restrictions"))) << c.level;
        EXPECT_TRUE(keys.contains(QStringLiteral("max_words,avoid_duplicate_phrases"))) << c.level;
        // The examples objects of the four restrictions, in order, repeated keys included.
        QStringList examples;
        // Picks out the examples objects by their first key, keeping their order and repeats, so
        // both can be compared with the table.
        for (const QString& line : keys)
            if (line.startsWith(QStringLiteral("incorrect")))
                examples << line;
        EXPECT_EQ(examples, c.repeated) << c.level;
    }
}

TEST(ChatPrompt, AcmeLevelOneTexts)
{
    const Prompts prompts = build(1);
    const QString& s = prompts.system;
    // The profile text is well over 25 characters, so it ends with a dot inside the quotes.
    EXPECT_TRUE(s.startsWith(QStringLiteral("{ \"role\":\"system\", \"profile\":\"Business macroprocesses mapping and industry analysis "
                                            "assistant of the company Acme.\", \"description\":\"An AI assistant specialized")));
    EXPECT_TRUE(s.contains(QStringLiteral("The assistant must always respond in Spanish (es). All explanations")));
    // The counts for level 1 are 16 and 24. They appear here as numbers and again as words in
    // strict_count_limits, so a change of the range must reach both places.
    EXPECT_TRUE(s.contains(QStringLiteral("\"response_constraints\":{ \"min_count\":16, \"max_count\":24, \"strict_enforcement\":true, "
                                          "\"response_language\":\"es\", \"force_same_language\":true }")));
    EXPECT_TRUE(s.contains(QStringLiteral("\"strict_count_limits\":\"Ensure the response contains no fewer than 16 and no more than 24 "
                                          "macroprocesses.\"")));
    EXPECT_TRUE(s.contains(QStringLiteral("\"macroprocesses_array\":{ \"type\":\"array\", \"description\":\"List of identified "
                                          "macroprocesses in the company.\", \"items\":{ \"category\":{")));
    EXPECT_TRUE(s.contains(QStringLiteral("\"2.support\":\"macroprocesses that provide resources and assistance to core macroprocesses, "
                                          "without direct impact on the end customer. Examples: Human Resources Management, Information "
                                          "Technology, Maintenance.\"")));
    // Level 1 can be sorted by category as well, the field that its items have in addition to name
    // and description.
    EXPECT_TRUE(s.contains(QStringLiteral("\"allowed_fields\":[\"category\",\"macroprocess\"]")));
    EXPECT_TRUE(s.contains(QStringLiteral("\"example\":\"1.core\" }")));
    // The company's competitors are written under benchmark_companies, without the dot they were
    // entered with.
    EXPECT_TRUE(s.contains(QStringLiteral("\"benchmark_companies\":\"Globex, Initech\"")));
    EXPECT_TRUE(s.contains(QStringLiteral("\"regulatory_agencies\":\"ISO, OSHA\"")));
    // Two limits exist side by side: descriptions are asked to stay within 120 characters, and the
    // truncation rule applies beyond 240.
    EXPECT_TRUE(s.contains(QStringLiteral("\"description_length_limit\":\"Ensure all descriptions have a maximum of 120 characters.\"")));
    EXPECT_TRUE(s.contains(QStringLiteral("\"truncate_long_descriptions\":\"Ensure that descriptions exceeding 240 characters")));
    // The four closing braces end the nested objects and the root, so the document is complete and
    // nothing follows it.
    EXPECT_TRUE(s.endsWith(QStringLiteral("\"force_translation\":true } } } }")));

    EXPECT_TRUE(prompts.userOk);
    // Compares the whole request, so a change in wording, spacing or key order shows here. At
    // level 1 there is no parent object between goal and expected_output.
    EXPECT_EQ(prompts.user,
              QStringLiteral("{ \"context\":{ \"company\":{ \"name\":\"Acme\", \"website\":\"https://www.acme-industries.example.com.\", "
                             "\"mission\":\"Make everything\", \"industry\":\"Manufacturing\", \"regulatory\":\"ISO, OSHA\", "
                             "\"competitors\":\"Globex, Initech\" } }, \"request\":{ \"goal\":\"Identify, structure, and categorize the "
                             "macroprocesses of the company Acme according to industry standards, business operations, and strategic "
                             "priorities, ensuring that the entire response, including explanations, descriptions, and JSON output, is "
                             "written in Spanish (es).\", \"expected_output\":{ \"language\":\"es\", \"default_language\":\"es\", "
                             "\"force_output_language\":true } } }"));
}

TEST(ChatPrompt, RequestNamesTheParentAboveLevelOne)
{
    // parent is null where no parent may appear. The parent's key is named after the level above:
    // level 2 has a macroprocess, level 7 a task. Levels 0 and -3 are outside the normal range and
    // give the same request as level 1.
    const struct
    {
        int level;
        const char* request;
        const char* parent;
    } cases[] = {
        {1, "goal,expected_output", nullptr},
        {2, "goal,macroprocess,expected_output", "\"macroprocess\":{ \"name\":\"Sell products\""},
        {4, "goal,subprocess,expected_output", "\"subprocess\":{"},
        {5, "goal,activity,expected_output", "\"activity\":{"},
        {7, "goal,task,expected_output", "\"task\":{ \"name\":\"Sell products\", \"definition\":\"Everything about selling\" }"},
        {0, "goal,expected_output", nullptr},
        {-3, "goal,expected_output", nullptr},
    };
    QList<QByteArray> documents;
    for (const auto& c : cases)
        documents << build(c.level).user.toUtf8();
    const QList<QStringList> parsed = vimotest::pythonObjectKeys(documents);
    ASSERT_EQ(parsed.size(), documents.size()) << parsed.value(0).join('|').toStdString();
    int index = 0;
    for (const auto& c : cases) {
        // The parser returned just keys, so the prompt is built again to look at the parent's
        // values.
        const Prompts prompts = build(c.level);
        const QStringList& keys = parsed[index++];
        EXPECT_TRUE(keys.contains(QString::fromLatin1(c.request))) << c.level << " " << keys.join('|').toStdString();
        EXPECT_EQ(keys.last(), QStringLiteral("context,request")) << c.level;
        // Cases without a parent need no text search: their exact key list "goal,expected_output"
        // already leaves no room for one.
        if (c.parent) {
            EXPECT_TRUE(prompts.user.contains(QString::fromLatin1(c.parent))) << c.level;
        }
    }
    EXPECT_TRUE(build(7).system.contains(QStringLiteral("\"subtasks_array\":{")));
    // The array key and the item key are separate settings: level 4 collects its items under
    // activity_array, although each item is called task.
    EXPECT_TRUE(build(4).system.contains(QStringLiteral("\"activity_array\":{")));
    // The range depends on the level too: 12 to 24 here, against 16 to 24 at level 1.
    EXPECT_TRUE(build(4).system.contains(QStringLiteral("\"min_count\":12, \"max_count\":24")));
}

TEST(ChatPrompt, RequestRefusesAnIncompleteCompany)
{
    // The first two rows clear two fields at once to fix the order of the checks: the name is
    // reported before the website, and the industry before the competitors. One message appears
    // for each attempt, naming the first missing field.
    const struct
    {
        void (*clear)(kCompanyContext&);
        const char* message;
    } cases[] = {
        {[](kCompanyContext& c) { c.Name.clear(); c.Website.clear(); }, "Missing required information: Company Name"},
        {[](kCompanyContext& c) { c.Industry.clear(); c.Competitors.clear(); }, "Missing required information: Company Industry"},
        {[](kCompanyContext& c) { c.Competitors.clear(); }, "Missing required information: Company Benchmark"},
        {[](kCompanyContext& c) { c.Website.clear(); }, "Missing required information: Company Website"},
    };
    for (const auto& c : cases) {
        QStringList messages;
        // The handler refers to messages, which lives for one pass of the loop, so it is removed
        // again at the end of the pass.
        kfgSetPlainMessageHandler([&](const QString& pText) { messages << pText; });
        kCompanyContext company = acme();
        c.clear(company);
        kClassChatDimProcess builder;
        builder.cSetCompanyContext(acme());
        builder.cSetChatSettings(spanish());
        builder.cSetSelection(selection(20, 2));
        // A successful build comes first, so that there is an earlier text to compare with after
        // the refusal.
        QString first;
        ASSERT_TRUE(builder.cGetRoleUser(first));
        builder.cSetCompanyContext(company);
        QString text;
        EXPECT_FALSE(builder.cGetRoleUser(text));
        // On refusal the caller's string is overwritten with the marker XXX, so the return value
        // has to be checked before the text is used. RoleUserText inside the builder keeps the
        // last good request.
        EXPECT_EQ(text, QStringLiteral("XXX"));
        EXPECT_EQ(builder.RoleUserText, first);
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.message)});
        // The system prompt needs no company check.
        EXPECT_TRUE(builder.cGetRoleSystem(text));
        kfgSetPlainMessageHandler({});
    }
    // A blank name counts as given.
    kCompanyContext blank = acme();
    // The check looks for an empty string without trimming. Three spaces pass it, and the writer
    // then trims them, which leaves an empty name in the request.
    blank.Name = QStringLiteral("   ");
    EXPECT_TRUE(build(1, blank).user.startsWith(QStringLiteral("{ \"context\":{ \"company\":{ \"name\":\"\",")));
}

TEST(ChatPrompt, SelectionAndFieldListsFollowTheModelType)
{
    // Covers the path from model type and level to object types, array key and field list. Level 9
    // lies beyond the levels tested above and gives the same fields as level 7, subtask and
    // description.
    const struct
    {
        int modelType;
        int level;
        bool ok;
        // The two object types that cSelectionLoad writes back into the selection it is given.
        int type1, type2;
        QStringList fields;
        // Position of the name field. It is 1 at level 1, where category comes first, and 0
        // elsewhere.
        int nameIndex;
    } cases[] = {
        {231, 1, true, 10, 5, {"category", "macroprocess", "description"}, 1},
        {10, 2, true, 10, 5, {"process", "description"}, 0},
        {233, 3, true, 11, 11, {"subprocess", "description"}, 0},
        {235, 5, true, 190, 190, {"task", "description"}, 0},
        {150, 9, true, 190, 190, {"subtask", "description"}, 0},
    };
    for (const auto& c : cases) {
        kClassChatVimo vimo;
        vimo.cCompanyContextLoad(acme());
        vimo.cChatSettingsLoad(spanish());
        // Until a selection is loaded the array name is this default; afterwards it comes from the
        // row of the level.
        EXPECT_EQ(vimo.cGetDataArrayName(), QStringLiteral("hald_data_array"));
        // cSelectionLoad fills in the item types of its argument, so the selection has to be a
        // named variable that can be read afterwards.
        kModelSelection s = selection(c.modelType, c.level);
        EXPECT_EQ(vimo.cSelectionLoad(s), c.ok);
        EXPECT_EQ(s.ItemObjectType, c.type1);
        EXPECT_EQ(s.ItemObjectType2, c.type2);
        EXPECT_EQ(vimo.cGetDataArrayName(), kClassChatDimProcess::cLevelRow(c.level).ArrayKey);
        EXPECT_TRUE(vimo.cRoleSystemBuild());
        EXPECT_TRUE(vimo.cRoleUserBuild());
        QStringList fields;
        for (int i = 0; i < vimo.FieldCount; ++i)
            fields << vimo.FieldNames[i];
        EXPECT_EQ(fields, c.fields) << c.modelType;
        EXPECT_EQ(vimo.NameFieldIndex, c.nameIndex);
        // The description directly follows the name. At level 1 the fields are category 0,
        // macroprocess 1 and description 2.
        EXPECT_EQ(vimo.DescriptionFieldIndex, c.nameIndex + 1);
        // The prompt must announce its array under the same name that cGetDataArrayName returns,
        // or the two sides would disagree about the key.
        EXPECT_TRUE(vimo.RoleSystemText.contains(QLatin1Char('"') + vimo.cGetDataArrayName() + QStringLiteral("\":{")));
    }
    // An FAD model (21) is refused with the message; the level key stays.
    QStringList messages;
    kfgSetPlainMessageHandler([&](const QString& pText) { messages << pText; });
    kClassChatVimo vimo;
    // A valid level 2 selection is loaded first, so the refusal below has an earlier state to
    // preserve or replace.
    kModelSelection s = selection(20, 2);
    ASSERT_TRUE(vimo.cSelectionLoad(s));
    kModelSelection fad = selection(21, 6);
    EXPECT_FALSE(vimo.cSelectionLoad(fad));
    EXPECT_EQ(messages, QStringList{QStringLiteral("UNDER DEVELOPMENT - System supports only process models")});
    EXPECT_EQ(vimo.cGetDataArrayName(), QStringLiteral("processes_array"));
    // A refused load is not without effect: Selection already holds the new model type 21, while
    // the array name is still that of level 2. The item type of the refused selection stays 0.
    EXPECT_EQ(vimo.Selection.ModelType, 21);
    EXPECT_EQ(fad.ItemObjectType, 0);
    kfgSetPlainMessageHandler({});
    // The builder alone refuses type 40 without a message.
    kClassChatDimProcess builder;
    EXPECT_FALSE(builder.cSetSelection(selection(40, 1)));
    QString text;
    // With its one selection refused, the builder still writes a system prompt, using the default
    // array name.
    builder.cGetRoleSystem(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\"hald_data_array\":{")));
}
