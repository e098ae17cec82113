# Runs the customer-code check on made-up trees and compares its verdicts.
cmake_minimum_required(VERSION 3.25)

set(failures 0)
set(PLANTED_DIRS "src;apps")
set(PENDING_VARIABLE VELTO_CUSTOMER_CODE_PENDING)
# Every tree holds a profile with two named tests and the loader the check
# leaves alone.
function(planted_tree root path out)
  file(WRITE "${root}/src/common/session/customer_profile.h" "class CustomerProfile {
public:
    QString CustomId1;
    bool otCapping() const { return id1Is(QStringLiteral(\"OTCAPPING\")); }
    QString restDayRateCap() const { return CustomId6Value; }
    void loadCustomRows(db::Database& db);
private:
    bool hidden() const;
};
")
  set(${out} "" PARENT_SCOPE)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/planted_case.cmake)

set(planted "bool f(const CustomerProfile& cu) { return cu.is(QStringLiteral(\"KU\")); }\n")
check(planted_in_src      src/low/x.cpp  "${planted}"
      "src/low/x.cpp: asks a customer code (give the subsystem's customer_variants.h a named flag for it): bool f(const CustomerProfile& cu) { return cu.is(QStringLiteral(\"KU\"))")
check(planted_in_apps     apps/x_commands.cpp "${planted}" "apps/x_commands.cpp: asks a customer code")
check(planted_in_forms    src/low/forms/TFormX.cpp "if (ctx_.customer.id2Is(QStringLiteral(\"MOXU\")))\n" "src/low/forms/TFormX.cpp: asks")
check(variants_header     src/low/customer_variants.h   "${planted}" ok)
check(variants_source     src/low/customer_variants.cpp "${planted}" ok)
check(profile_itself      src/common/session/customer_profile.h "${planted}" ok)
check(variants_look_alike src/low/old_customer_variants.h "${planted}" "src/low/old_customer_variants.h: asks")
check(pointer_call        src/low/x.cpp  "if (p->glIs(QStringLiteral(\"JIV\")))\n"         "asks a customer code")
check(bare_literal        src/low/x.cpp  "if (cu.is(\"GORP\") || tag == 100)\n"             "asks a customer code")
check(wrapped_literal     src/low/x.cpp  "if (s.customer.is(adviceText(\"CPF_EXCLUSION\")))\n" "asks a customer code")
check(udl_literal         src/low/x.cpp  "const bool log = c.id6Is(u\"AUDIT\"_s);\n"        "asks a customer code")
check(spaced_call         src/low/x.cpp  "if (cu . id4Is ( QStringLiteral(\"FLEXI\")))\n"  "asks a customer code")
check(raw_code            src/low/x.cpp  "if (customer.CustomerId == QLatin1String(\"DOB\"))\n" "asks a customer code")
check(raw_not_equal       src/low/x.cpp  "const bool leap = customer.CustomerId != QLatin1String(\"CONFIRM_ON_DATE\");\n" "asks a customer code")
check(raw_id_value        src/low/x.cpp  "return cu.CustomId1Value == QLatin1String(\"30\");\n" "asks a customer code")
check(raw_plain_literal   src/low/x.cpp  "if (cu.CustomId4 == \"DOB\")\n"                   "asks a customer code")
check(raw_reversed        src/low/x.cpp  "if (QLatin1String(\"DOB\") == c.CustomId4)\n"     "asks a customer code")
check(copied_code       src/low/x.cpp  "if (ctx.customId6 == QLatin1String(\"CUTOFFJULY\"))\n" "asks a customer code")
check(copied_customer_id src/low/x.cpp "const bool q = setup.customerId == QLatin1String(\"QORVAL\");\n" "asks a customer code")
check(copied_snapshot   src/low/x.cpp  "} else if (snap_.customerId2 == QLatin1String(\"VORKEN\")) {\n" "asks a customer code")
check(copied_code_name  src/low/x.cpp  "if (options_.customerCode != QLatin1String(\"LISKOVA\"))\n" "asks a customer code")
check(after_statement     src/low/x.cpp  "x = 1; if (cu.is(QStringLiteral(\"KU\"))) y = 2;\n" "asks a customer code")
check(named_flag          src/low/x.cpp  "if (v.otCapping || v.payDateHidden) return;\n" ok)
check(code_by_variable    src/low/x.cpp  "return cu.is(code) || cu.id2Is(e);\n"             ok)
# Any read of a code field, and any call of a named test of the profile.
check(code_passed_on      src/low/x.cpp  "leave(db, LeaveLookupCustomer{cu.CustomerId});\n" "asks a customer code")
check(value_read          src/low/x.cpp  "const QString v = cu.CustomId1Value;\n" "asks a customer code (give the subsystem's customer_variants.h a named flag for it): const QString v = cu.CustomId1Value;")
check(other_compare       src/low/x.cpp  "if (payType == QLatin1String(\"H\") && cu.CustomId1Value == limit)\n" "asks a customer code")
check(gl_id_read          src/low/x.cpp  "TFormGLTABLE form(db, ctx.data.GlId);\n" "asks a customer code")
check(code_written        src/low/x.cpp  "customer.CustomerId = s.customerId;\n" "asks a customer code")
check(named_test          src/low/x.cpp  "if (pay.customer.otCapping())\n" "asks a customer code")
check(named_test_pointer  src/low/x.cpp  "const QString cap = c->restDayRateCap ();\n" "asks a customer code")
check(loader_called       src/low/x.cpp  "customer.loadCustomRows(db);\n" ok)
check(private_name        src/low/x.cpp  "if (x.hidden())\n" ok)
check(field_alike         src/low/x.cpp  "const QString id = row.CustomerIdNo + a.GlIdText;\n" ok)
check(variants_read       src/low/customer_variants.h "v.limit = c.CustomId4Value;\nv.ot = c.otCapping();\n" ok)
check(unqualified_is      src/low/x.cpp  "else if (is(\"EXPORT1\")) a.formCode = \"EXPORT\";\n" ok)
check(comment_line        src/low/x.cpp  "// cu.is(QStringLiteral(\"KU\")) was asked here\n   * and cu.CustomerId == \"X\"\n" ok)
check(trailing_comment    src/low/x.cpp  "f(); // once cu.is(QStringLiteral(\"KU\"))\n"      ok)
check(listed_file         src/low/x.cpp  "${planted}" ok src/low/x.cpp)
check(listed_other_file   src/low/y.cpp  "${planted}" "src/low/y.cpp: asks" src/low/x.cpp)
check(listed_but_moved    src/low/x.cpp  "if (v.ku) return;\n" "src/low/x.cpp: listed as still to move but asks no customer code" src/low/x.cpp)
check(listed_but_gone     src/low/x.cpp  "${planted}" "src/low/gone.cpp: listed as still to move but no such source file" src/low/x.cpp src/low/gone.cpp)
check(outside_src_apps    tools/x.cpp    "${planted}" ok)
