/*
 * Checks the entity rules as plain functions, without windows or a database: documents,
 * telephones, addresses, layout by person type, e-mails and telephone type codes. Most tests walk
 * a table of cases and compare each field of the returned value, with SCOPED_TRACE naming the row
 * that failed. Rules that depend on the company's settings take a TConfigEntidade, built by
 * configBrasil and altered for companies abroad or without validation. A rule with something to
 * say returns an optional message, so the tests check that it is present before reading its text.
 */
#include "entities/core/RegrasEntidade.h"

#include "foundation/U_KAVRO.h"

#include <gtest/gtest.h>

namespace {

// The CPF digits are weighted sums modulo 11. For 123456789 the weights 10 to 2 give 210,
// remainder 1, and 11 - 1 = 10 counts as 0; with that 0 added, the weights 11 to 2 give 255,
// remainder 2, so the second digit is 9. That makes 09 right, while 00 and the swapped 90 fail.
TEST(ValidaDocumento, CPFAndCNPJCheckDigits)
{
    // Each row goes through both functions, so a valid CPF must also fail as a CNPJ and the
    // reverse. For CNPJ 112223330001 the weighted sum is 102, remainder 3, giving 8; with the 8
    // added it is 120, remainder 10, giving 1, hence 81. Punctuation is optional, but a letter, a
    // missing digit or an empty text makes the document invalid.
    struct Caso {
        const char *documento;
        bool cpf, cnpj;
    } casos[] = {
        {"123.456.789-09", true, false},   {"12345678909", true, false},     {"529.982.247-25", true, false},
        {"123.456.789-00", false, false},  {"123.456.789-90", false, false}, {"1234567890", false, false},
        {"123.456.789-0A", false, false},  {"", false, false},
        // One repeated digit passes the digits; the callers refuse it.
        {"111.111.111-11", true, false},   {"000.000.000-00", true, false},
        {"11.222.333/0001-81", false, true}, {"11222333000181", false, true}, {"33.444.555/0001-81", false, true},
        {"11.222.333/0001-82", false, false}, {"11.222.333/0001-18", false, false}, {"11.222.333/0001", false, false},
        {"11.222.333/0001-8X", false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento);
        EXPECT_EQ(ValidaCPF(QString::fromUtf8(c.documento)), c.cpf);
        EXPECT_EQ(ValidaCNPJ(QString::fromUtf8(c.documento)), c.cnpj);
    }
}

// Settings of a company in Brazil with validation switched on. The country code keeps its default,
// which the rules take as Brazil. Passing 1 turns on the temporary-document control, under which a
// wrong document can be accepted and marked.
TConfigEntidade configBrasil(int controleTemporario = 0)
{
    TConfigEntidade k;
    k.ValidarCnpjCpf = 1;
    k.UtilizaControleCnpjTemp = controleTemporario;
    k.MascaraCNPJ = QStringLiteral("00\\.000\\.000\\/0000\\-00;1;_");
    k.MascaraCPF = QStringLiteral("000\\.000\\.000\\-00;1;_");
    return k;
}

TEST(VerificaDocumento, PersonTypeControlAndTemporaryDocuments)
{
    const auto cnpjValido = [](const QString &c) { return ValidaCNPJ(c); };
    TConfigEntidade exterior = configBrasil(0);
    // With this country code the company counts as foreign, so "80012345-6" is accepted for type J
    // without a message although it is no CNPJ.
    exterior.CodigoPaisEmpresa = 5860;
    TConfigEntidade semValidar = configBrasil(0);
    // With validation off even "123" passes as a CPF, with no message and no mark.
    semValidar.ValidarCnpjCpf = 0;
    // The outcomes vary separately. With the control on, a wrong CPF is accepted and marked but
    // still carries its message, so a message does not mean refusal. A document that is already
    // temporary is accepted silently and not marked again.
    struct Caso {
        const char *nome;
        char tipo;
        const char *documento;
        bool temporario;
        TConfigEntidade config;
        bool aceito, marca;
        const char *mensagem; // nullptr: none
    } casos[] = {
        {"CPF válido", 'F', "123.456.789-09", false, configBrasil(), true, false, nullptr},
        {"CPF inválido", 'F', "123.456.789-00", false, configBrasil(), false, false, "CPF inválido !"},
        {"CPF inválido com controle", 'F', "123.456.789-00", false, configBrasil(1), true, true, "CPF inválido !"},
        // The repeated CPF is refused and never marked temporary, control or not.
        {"CPF repetido", 'F', "111.111.111-11", false, configBrasil(), false, false, "CPF inválido !"},
        {"CPF repetido com controle", 'F', "111.111.111-11", false, configBrasil(1), false, false, "CPF inválido !"},
        {"CNPJ válido", 'J', "11.222.333/0001-81", false, configBrasil(), true, false, nullptr},
        {"CNPJ inválido", 'J', "11.222.333/0001-82", false, configBrasil(), false, false, "CNPJ inválido! "},
        {"CNPJ inválido com controle", 'J', "11.222.333/0001-82", false, configBrasil(1), true, true, "CNPJ inválido! "},
        {"CNPJ de noves", 'J', "99.999.999/9999-99", false, configBrasil(), false, false, "CNPJ inválido! "},
        {"já temporário", 'J', "11.222.333/0001-82", true, configBrasil(), true, false, nullptr},
        {"estrangeira", 'E', "X-1", false, configBrasil(), true, false, nullptr},
        {"empresa no exterior", 'J', "80012345-6", false, exterior, true, false, nullptr},
        {"sem validar", 'F', "123", false, semValidar, true, false, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The CNPJ check is handed in as a function, so VerificaDocumento does not choose the
        // validator itself; here it is the real ValidaCNPJ.
        const TVerificacaoDocumento v = VerificaDocumento(QChar::fromLatin1(c.tipo), QString::fromUtf8(c.documento),
                                                          c.temporario, c.config, cnpjValido);
        EXPECT_EQ(v.Aceito, c.aceito);
        EXPECT_EQ(v.MarcaTemporario, c.marca);
        // ASSERT and not EXPECT, because the block below dereferences the optional; a mismatch
        // ends the whole test, including the rows still to come.
        ASSERT_EQ(v.Mensagem.has_value(), c.mensagem != nullptr);
        if (c.mensagem) {
            EXPECT_EQ(v.Mensagem->Mensagem, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(v.Mensagem->Campo, "CPF_CNPJ");
            // The kind of dialog follows the person type: an error for a CPF, only information for
            // a CNPJ.
            EXPECT_EQ(v.Mensagem->Tipo, c.tipo == 'F' ? MsgDlgType::Error : MsgDlgType::Information);
        }
    }
}

TEST(VerificaDocumento, TextsThatHoldADocument)
{
    // An edit mask leaves its dots, slash and dash in an empty field, so these and blanks do not
    // count as a document. A single digit among them is enough.
    EXPECT_FALSE(DocumentoInformado(QString(14, u' ')));
    EXPECT_FALSE(DocumentoInformado(QStringLiteral("  .   .   /    -  ")));
    EXPECT_TRUE(DocumentoInformado(QStringLiteral("1 .   .   /    -  ")));
    // For a CPF the repeated digits are recognised through the punctuation, and one different
    // digit (777.777.777-78) ends the repetition. For a CNPJ the row of nines counts and the row
    // of ones does not, which leaves the latter to the check digits: they would have to be 8 and
    // something, not 11.
    EXPECT_TRUE(DocumentoDeDigitosRepetidos(u'F', QStringLiteral("777.777.777-77")));
    EXPECT_FALSE(DocumentoDeDigitosRepetidos(u'F', QStringLiteral("777.777.777-78")));
    EXPECT_TRUE(DocumentoDeDigitosRepetidos(u'J', QStringLiteral("99999999999999")));
    EXPECT_FALSE(DocumentoDeDigitosRepetidos(u'J', QStringLiteral("11.111.111/1111-11")));
}

TEST(VerificaTelefone, LengthAndRepeatedCharacters)
{
    // The minimum of 8 counts characters, hyphen included: "1234-567" has seven digits and passes.
    // Repetition ignores the hyphen, so "99999-9999" is refused while "9999999-1" passes. Length
    // is tested first: "9999999" is both short and repeated and gets the length message.
    struct Caso {
        // Mode 0 names the field at fault, except with telemarketing, where campo is empty; the
        // mode 1 rows have no field name either.
        int modo;
        const char *texto;
        char tipo;
        bool telemarketing;
        const char *mensagem; // nullptr: accepted
        const char *campo;
    } casos[] = {
        {0, "1234-567", 'T', false, nullptr, ""},
        {0, "99999-9999", 'T', false, "Número de Telefone Inválido!", "FONE"},
        {0, "9999999", 'T', false, "Campo Telefone, obrigatório ter no mínimo 8 dígitos!", "FONE"},
        {0, "1234567", 'F', false, "Campo FAX, obrigatório ter no mínimo 8 dígitos!", "FAX"},
        {0, "99999999", 'C', false, "Número de Celular Inválido!", "CELULAR"},
        {0, "9999999-1", 'C', false, nullptr, ""},
        // The phones tab checks the repetition only with telemarketing.
        {1, "99999999", 'T', false, nullptr, ""},
        {1, "99999999", 'T', true, "Número de Telefone Inválido!", ""},
        {1, "1234567", 'T', true, "Campo Telefone, obrigatório ter no mínimo 8 dígitos!", ""},
        {0, "1234567", 'T', true, "Campo Telefone, obrigatório ter no mínimo 8 dígitos!", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " " + c.tipo);
        const auto r = VerificaTelefone(c.modo, QString::fromUtf8(c.texto), QChar::fromLatin1(c.tipo), c.telemarketing);
        // Both sides must agree on whether there is a message before r is read; an accepted number
        // returns an empty optional.
        ASSERT_EQ(r.has_value(), c.mensagem != nullptr);
        if (r) {
            EXPECT_EQ(r->Mensagem, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(r->Tipo, MsgDlgType::Warning);
            EXPECT_EQ(r->Campo, QString::fromUtf8(c.campo));
        }
    }
}

TEST(Endereco, MoreThanThreeCharactersBesidesDotsAndBlanks)
{
    // The limit is at least four characters once dots and blanks are removed: "RUA 1" becomes RUA1
    // and passes, while "R. A. 1" becomes RA1, three characters, and fails.
    const std::pair<const char *, bool> casos[] = {{"RUA", false}, {"RUA 1", true}, {"R. A. 1", false},
                                                   {" . . . ", false}, {"AV. BRASIL", true}, {"", false}};
    for (const auto &[endereco, completo] : casos)
        EXPECT_EQ(EnderecoCompleto(QString::fromUtf8(endereco)), completo) << endereco;
    // Only dots and blanks go; letters and digits keep their order.
    EXPECT_EQ(EnderecoSemPontosEBrancos(QStringLiteral("AV. BRASIL 10")), "AVBRASIL10");
}

TEST(LayoutTipoPessoa, ByPersonTypeAndCompanyCountry)
{
    TConfigEntidade brasil = configBrasil();
    // The foreign settings start as a copy of the Brazilian ones, so the Brazilian masks are still
    // present and the cases show that the foreign masks are preferred.
    TConfigEntidade exterior = brasil;
    exterior.CodigoPaisEmpresa = 5860;
    exterior.NomenclaturaRegistroExterior = QStringLiteral("RUC");
    exterior.ExteriorMascaraPessoaJurid = QStringLiteral("00000000\\-0;1;_");
    exterior.ExteriorMascaraPessoaFisica = QStringLiteral("0000000;1;_");
    // Without a configured name for the document, the label falls back to CNPJ for a company and
    // CPF for a person, even abroad; the mask stays the foreign one.
    TConfigEntidade exteriorSemNomes = exterior;
    exteriorSemNomes.NomenclaturaRegistroExterior.clear();
    exteriorSemNomes.ExteriorNomenclaturaFisica.clear();
    struct Caso {
        const char *nome;
        char tipo;
        // A reference to one of the three settings declared above, which must therefore outlive
        // the table.
        const TConfigEntidade &config;
        bool empresa;
        int altura;
        bool pesquisa;
        // The masks are compared as raw text, so they must reach the layout unchanged. Type E
        // expects an empty one, since a foreign person's document has no fixed shape here.
        QString mascara;
        const char *documento, *rotuloNome;
        bool cidadeUF;
        EstadoPais pais;
        bool rg, cep, complemento;
    } casos[] = {
        {"jurídica no exterior", 'J', exterior, true, 123, true, exterior.ExteriorMascaraPessoaJurid, "RUC", "Nome",
         false, EstadoPais::Habilitado, false, true, false},
        {"jurídica no exterior sem nome", 'J', exteriorSemNomes, true, 123, true, exterior.ExteriorMascaraPessoaJurid,
         "CNPJ", "Nome", false, EstadoPais::Habilitado, false, true, false},
        {"jurídica", 'J', brasil, true, 123, false, brasil.MascaraCNPJ, "CNPJ", "Razão Social", false,
         EstadoPais::HabilitadoSemCodigo, false, true, false},
        {"física no exterior", 'F', exteriorSemNomes, false, 101, true, exterior.ExteriorMascaraPessoaFisica, "CPF",
         "Nome", false, EstadoPais::Habilitado, true, true, false},
        {"física", 'F', brasil, false, 101, true, brasil.MascaraCPF, "CPF", "Nome", false,
         EstadoPais::HabilitadoSemCodigo, true, true, false},
        {"estrangeira", 'E', brasil, false, 101, true, QString(), "NºDocumento", "Nome", true, EstadoPais::Habilitado,
         false, false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Type and country combine: a company in Brazil gets "Razão Social" and no document
        // search, a company abroad "Nome" and the search. Type E is the only one with city and
        // state enabled, the complement shown and the RG line hidden.
        const TLayoutTipoPessoa l = LayoutTipoPessoa(QChar::fromLatin1(c.tipo), c.config);
        EXPECT_EQ(l.PainelEmpresa, c.empresa);
        EXPECT_EQ(l.AlturaDadosAdicionais, c.altura);
        EXPECT_EQ(l.PesquisaDocumento, c.pesquisa);
        EXPECT_EQ(l.MascaraDocumento, c.mascara);
        EXPECT_EQ(l.RotuloDocumento, QString::fromUtf8(c.documento));
        EXPECT_EQ(l.RotuloNome, QString::fromUtf8(c.rotuloNome));
        EXPECT_EQ(l.CidadeUFHabilitadas, c.cidadeUF);
        EXPECT_EQ(l.Pais, c.pais);
        EXPECT_EQ(l.LinhaRG, c.rg);
        EXPECT_EQ(l.Cep, c.cep);
        EXPECT_EQ(l.Complemento, c.complemento);
    }
}

TEST(Email, RowsAndTheBillingRule)
{
    // A null value is reported as an empty e-mail before its format is looked at.
    EXPECT_EQ(VerificaLinhaEmail(QStringLiteral("FA"), Variant())->Mensagem, "O campo E-Mail está vazio! Não é possível Gravar!");
    const QString duas = QStringLiteral("a@empresa.com.br;b@empresa.com.br");
    EXPECT_EQ(VerificaLinhaEmail(QStringLiteral("FA"), Variant(duas))->Mensagem,
              "Atenção!\nSomente é possível adicionar um email por vez. Por favor, verifique!");
    // Under FA a trailing comma is already refused, even with one address in the text. Only the
    // presence of a message is checked here, not which one.
    EXPECT_EQ(VerificaLinhaEmail(QStringLiteral("FA"), Variant(QStringLiteral(" a@empresa.com.br, "))).has_value(), true);
    // Under another type the list is only checked as an address.
    EXPECT_EQ(VerificaLinhaEmail(QStringLiteral("FI"), Variant(duas))->Mensagem,
              "Atenção! Este email é inválido! Por favor verifique!");
    EXPECT_FALSE(VerificaLinhaEmail(QStringLiteral("FA"), Variant(QStringLiteral("fat@empresa.com.br"))).has_value());
    EXPECT_EQ(VerificaLinhaEmail(QStringLiteral("CP"), Variant(QStringLiteral("sem-arroba")))->Mensagem,
              "Atenção! Este email é inválido! Por favor verifique!");

    const Variant inicio(DateTime::fromDate(2026, 1, 1));
    // The start date itself counts: 1 January 2026 already requires the e-mail and 31 December
    // 2025 does not. A false flag or a null start date switches the requirement off whatever the
    // other date is.
    EXPECT_TRUE(ExigeEmailFaturamento(inicio, Variant(DateTime::fromDate(2026, 1, 1)), true));
    EXPECT_TRUE(ExigeEmailFaturamento(inicio, Variant(DateTime::fromDate(2026, 5, 1)), true));
    EXPECT_FALSE(ExigeEmailFaturamento(inicio, Variant(DateTime::fromDate(2025, 12, 31)), true));
    EXPECT_FALSE(ExigeEmailFaturamento(inicio, Variant(DateTime::fromDate(2026, 5, 1)), false));
    EXPECT_FALSE(ExigeEmailFaturamento(Variant(), Variant(DateTime::fromDate(2026, 5, 1)), true));
}

TEST(TiposTelefone, CodesAndDescriptions)
{
    EXPECT_EQ(CodigoTipoTelefone(QStringLiteral("Residencial")), "RS");
    EXPECT_EQ(CodigoTipoTelefone(QStringLiteral("Fax")), "FX");
    // An unknown description gives an empty code and not an error, so callers have to test for the
    // empty text.
    EXPECT_EQ(CodigoTipoTelefone(QStringLiteral("Pager")), "");
    EXPECT_EQ(DescricaoTipoTelefone(QStringLiteral("RC")), "Recado");
}

} // namespace
