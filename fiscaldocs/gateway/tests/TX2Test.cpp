/*
 * Checks two producers of "name=value" lines: one appends a line per usable column of a table's
 * current row to a list the caller already holds, the other builds a new list of e-mail lines from
 * two address lists and a number. Each test uses in-memory data and mostly compares whole lists,
 * so the order of the lines and their exact spacing count as much as their text.
 */
#include "fiscaldocs/gateway/TX2.h"

#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

// The TX2 field writer over a tag query's row, and the e-mail lines.

namespace {

TEST(CamposTX2, NulosUltimaColunaEValoresDeDuasLinhas)
{
    MemTable tags;
    tags.AddField(u"ID_A03"_qs, FieldType::String, 60);
    tags.AddField(u"serie_B07"_qs, FieldType::Integer);
    tags.AddField(u"xNome_E04"_qs, FieldType::String, 60);
    tags.AddField(u"infCpl_Z03"_qs, FieldType::Memo);
    tags.AddField(u"xCpl_C08"_qs, FieldType::String, 10);
    // The last column holds a value (8001) and still must give no line, so a column added after
    // this one would change what the test proves.
    tags.AddField(u"id_nota"_qs, FieldType::Integer);
    tags.CreateDataSet();
    tags.Append();
    tags.FieldByName(u"ID_A03"_qs).SetAsString(u"NFe35240111222333000181550010000123451123456781"_qs);
    tags.FieldByName(u"serie_B07"_qs).SetAsInteger(1);
    // xNome_E04 stays null: no line at all.
    tags.FieldByName(u"infCpl_Z03"_qs).SetAsString(u"  Pedido 4501\r\n   Entrega a=1&b=2  "_qs);
    // A blank is not a null: the value trims to nothing but the line stays, as "xCpl_C08=".
    tags.FieldByName(u"xCpl_C08"_qs).SetAsString(u" "_qs);
    tags.FieldByName(u"id_nota"_qs).SetAsInteger(8001);
    tags.Post();

    // The list starts with a line of its own, which must still come first: the fields are
    // appended, not put in its place.
    QStringList linhas{u"INCLUIR"_qs};
    adicionarCamposTX2(linhas, tags);
    // In infCpl_Z03 the outer blanks go, and the line break with the three spaces after it becomes
    // one space; the "=" and "&" inside the value stay as they are.
    const QStringList esperadas{
        u"INCLUIR"_qs,
        u"ID_A03=NFe35240111222333000181550010000123451123456781"_qs,
        u"serie_B07=1"_qs,
        u"infCpl_Z03=Pedido 4501 Entrega a=1&b=2"_qs,
        u"xCpl_C08="_qs,
    };
    EXPECT_EQ(linhas, esperadas);

    // With a single column, that column is also the last, so nothing is appended.
    MemTable soId;
    soId.AddField(u"id_nota"_qs, FieldType::Integer);
    soId.CreateDataSet();
    soId.Append();
    soId.FieldByName(u"id_nota"_qs).SetAsInteger(1);
    soId.Post();
    QStringList nada;
    adicionarCamposTX2(nada, soId);
    EXPECT_TRUE(nada.isEmpty());
}

TEST(EmailTX2, ListasDoDestinatarioEDaTransportadora)
{
    const QString dest = u"fiscal@cliente.com.br,compras@cliente.com.br"_qs;
    const QString transp = u"xml@transportadora.com.br"_qs;
    EXPECT_EQ(LinhasEmailTX2(EmailTX2::NFe, dest, transp, u"12345"_qs),
              (QStringList{u"EmailDestinatario=fiscal@cliente.com.br,compras@cliente.com.br"_qs,
                           u"EmailCCo=xml@transportadora.com.br"_qs, u"Assunto=NOTA FISCAL ELETRÔNICA : 12345"_qs,
                           u"Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica "_qs, u"AnexaPDF=1"_qs}));
    // Only the carrier's: it becomes the recipient line.
    EXPECT_EQ(LinhasEmailTX2(EmailTX2::NFe, u"  "_qs, transp, u"12345"_qs).first(),
              u"EmailDestinatario=xml@transportadora.com.br"_qs);
    // Without a carrier the EmailCCo line is left out whole, not written empty: five lines become
    // four.
    EXPECT_EQ(LinhasEmailTX2(EmailTX2::NFe, dest, QString(), u"1"_qs).size(), 4);
    // None: not even the subject.
    EXPECT_TRUE(LinhasEmailTX2(EmailTX2::NFe, QString(), QString(), u"12345"_qs).isEmpty());
    // NFS-e: ";" between addresses, its own subject, no attachment line.
    EXPECT_EQ(LinhasEmailTX2(EmailTX2::NFSe, dest, transp, u"77"_qs),
              (QStringList{u"EmailDestinatario=fiscal@cliente.com.br;compras@cliente.com.br"_qs,
                           u"EmailCCo=xml@transportadora.com.br"_qs, u"Assunto=NOTA FISCAL DE SERVICO ELETRONICA : 77"_qs,
                           u"Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica "_qs}));
}

} // namespace
