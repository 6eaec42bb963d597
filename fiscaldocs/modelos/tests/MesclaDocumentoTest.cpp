/*
 * Checks the merging of one row of values into ODT and DOCX documents, first on bare XML and then
 * on whole ZIP packages, and how the LibreOffice and print queue helpers behave when what they
 * need is absent. The XML cases come from a table: each body is wrapped in its format's envelope,
 * merged with the same shared row, and compared with the expected body in the same envelope. The
 * package test works in a temporary directory. The last two tests change process-wide state, so
 * they undo it before returning.
 */
#include "foundation/reports/LibreOffice.h"
#include "fiscaldocs/modelos/MesclaDocumento.h"

#include "PacoteZip.h"

#include "platform/types/Exception.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The envelopes declare the text and w prefixes that the case bodies use; without those
// declarations the bodies would not be namespace-well-formed XML.
const char *const CabecalhoOdt =
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>)";
const char *const RodapeOdt = "</office:text></office:body></office:document-content>";
const char *const CabecalhoDocx =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
const char *const RodapeDocx = "</w:body></w:document>";

QByteArray documento(FormatoDocumento formato, const char *corpo)
{
    return formato == FormatoDocumento::ODT ? QByteArray(CabecalhoOdt) + corpo + RodapeOdt
                                            : QByteArray(CabecalhoDocx) + corpo + RodapeDocx;
}

// Each value exercises a different rule: EMPRESA needs XML escaping, LACO contains marker text
// that must survive as plain text instead of being expanded again, and ESPACO has outer spaces
// that DOCX drops unless xml:space="preserve" is set.
const ValoresLinha Linha{{QStringLiteral("ROMANEIO"), QStringLiteral("17")},
                         {QStringLiteral("EMPRESA"), QStringLiteral("Frigorífico A & B <Ltda>")},
                         {QStringLiteral("LACO"), QStringLiteral("<<LACO>> e <<ROMANEIO>>")},
                         {QStringLiteral("ESPACO"), QStringLiteral(" 5 ")}};

// Both bodies are raw XML, so a marker's angle brackets are written as entities. The value lands
// where the marker starts, and the marker's remaining pieces are removed: runs "<<ROM" and
// "ANEIO>>!" become "17" and "!", with the second run keeping its bold. A tab or line break inside
// a marker leaves it unmerged, while a nested note paragraph is merged separately from the text
// around it.
struct CasoMescla {
    const char *nome;
    FormatoDocumento formato;
    const char *antes;
    const char *depois;
};

// Each case: a paragraph as the word processor writes it, and the paragraph
// after the merge with Linha.
const CasoMescla Casos[] = {
    {"odt_repetido_e_escapado", FormatoDocumento::ODT,
     "<text:p>&lt;&lt;ROMANEIO&gt;&gt;/&lt;&lt;ROMANEIO&gt;&gt; de &lt;&lt;EMPRESA&gt;&gt;</text:p>",
     "<text:p>17/17 de Frigorífico A &amp; B &lt;Ltda&gt;</text:p>"},
    {"odt_dividido_em_spans", FormatoDocumento::ODT,
     "<text:p>Nº &lt;<text:span>&lt;ROMA</text:span><text:span><text:span>NEIO&gt;</text:span></text:span>&gt; fim</text:p>",
     "<text:p>Nº 17<text:span></text:span><text:span><text:span></text:span></text:span> fim</text:p>"},
    {"odt_coluna_desconhecida_fica", FormatoDocumento::ODT,
     "<text:p>&lt;&lt;OUTRA&gt;&gt; &lt;&lt;ROMANEIO&gt;&gt;</text:p>",
     "<text:p>&lt;&lt;OUTRA&gt;&gt; 17</text:p>"},
    {"odt_nome_em_minusculas", FormatoDocumento::ODT,
     "<text:p>&lt;&lt;romaneio&gt;&gt;</text:p>", "<text:p>17</text:p>"},
    {"odt_valor_com_o_proprio_marcador", FormatoDocumento::ODT,
     "<text:p>&lt;&lt;LACO&gt;&gt;</text:p>", "<text:p>&lt;&lt;LACO&gt;&gt; e &lt;&lt;ROMANEIO&gt;&gt;</text:p>"},
    {"odt_tabulacao_interrompe", FormatoDocumento::ODT,
     "<text:p>&lt;&lt;ROMA<text:tab/>NEIO&gt;&gt;</text:p>", "<text:p>&lt;&lt;ROMA<text:tab/>NEIO&gt;&gt;</text:p>"},
    {"odt_paragrafo_aninhado", FormatoDocumento::ODT,
     "<text:p>&lt;&lt;ROMA<text:note><text:note-body><text:p>&lt;&lt;EMPRESA&gt;&gt;</text:p></text:note-body></text:note>NEIO&gt;&gt;</text:p>",
     "<text:p>17<text:note><text:note-body><text:p>Frigorífico A &amp; B &lt;Ltda&gt;</text:p></text:note-body></text:note></text:p>"},
    {"docx_dividido_em_runs", FormatoDocumento::DOCX,
     "<w:p><w:r><w:t>&lt;&lt;ROM</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>ANEIO&gt;&gt;!</w:t></w:r></w:p>",
     "<w:p><w:r><w:t>17</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>!</w:t></w:r></w:p>"},
    {"docx_espacos_preservados", FormatoDocumento::DOCX,
     "<w:p><w:r><w:t>Total:&lt;&lt;ESPACO&gt;&gt;</w:t></w:r></w:p>",
     R"(<w:p><w:r><w:t xml:space="preserve">Total: 5 </w:t></w:r></w:p>)"},
    {"docx_texto_fora_de_wt_nao_conta", FormatoDocumento::DOCX,
     "<w:p><w:r><w:instrText>&lt;&lt;ROMANEIO&gt;&gt;</w:instrText><w:t>&lt;&lt;ROMANEIO&gt;&gt;</w:t></w:r></w:p>",
     "<w:p><w:r><w:instrText>&lt;&lt;ROMANEIO&gt;&gt;</w:instrText><w:t>17</w:t></w:r></w:p>"},
    {"docx_quebra_interrompe", FormatoDocumento::DOCX,
     "<w:p><w:r><w:t>&lt;&lt;ROMA</w:t><w:br/><w:t>NEIO&gt;&gt;</w:t></w:r></w:p>",
     "<w:p><w:r><w:t>&lt;&lt;ROMA</w:t><w:br/><w:t>NEIO&gt;&gt;</w:t></w:r></w:p>"},
};

TEST(MesclaDocumento, ParagraphsAreMergedOnceAcrossRuns)
{
    for (const CasoMescla &c : Casos) {
        SCOPED_TRACE(c.nome);
        // The comparison covers the full serialized text, so emptied spans must remain and the
        // envelope must come back unchanged too.
        const QByteArray saida = MesclaXmlDocumento(documento(c.formato, c.antes), c.formato, Linha);
        EXPECT_EQ(QString::fromUtf8(saida), QString::fromUtf8(documento(c.formato, c.depois)));
    }
}

TEST(MesclaDocumento, PackageKeepsItsOtherPartsAndRefusesWhatIsNoDocument)
{
    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("termo.odt"));
    ASSERT_TRUE(GravaPacoteZip(odt, PartesOdt(QStringLiteral(VALTRINO_TEST_DATA "/odt"))));
    MesclaArquivoDocumento(odt, Linha);
    EXPECT_EQ(FormatoArquivoDocumento(odt), FormatoDocumento::ODT);
    EXPECT_TRUE(LeParteArquivo(odt, QStringLiteral("content.xml")).contains("Termo de Compromisso - Romaneio 17"));
    EXPECT_EQ(LeParteArquivo(odt, QStringLiteral("META-INF/manifest.xml")),
              LeArquivoTeste(QStringLiteral(VALTRINO_TEST_DATA "/odt/manifest.xml")));
    // The mimetype stays the package's first entry, stored, as readers check.
    const QByteArray bruto = LeArquivoTeste(odt);
    EXPECT_EQ(bruto.mid(30, 8), QByteArray("mimetype"));
    // A ZIP local header has 30 fixed bytes, then the name. The 8-letter name fills offsets 30 to
    // 37, so the 39-byte content starts at 38 only if there is no extra field and no compression.
    EXPECT_EQ(bruto.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));

    const QString texto = dir.filePath(QStringLiteral("nao.odt"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("não é zip");
    // Closing flushes the text to disk before the merge opens the same path.
    f.close();
    EXPECT_THROW(MesclaArquivoDocumento(texto, Linha), Exception);
    // This one is a real ZIP package, but it lacks the main document part, so it fails at a later
    // point than the plain text file above.
    const QString semCorpo = dir.filePath(QStringLiteral("vazio.docx"));
    ASSERT_TRUE(GravaPacoteZip(semCorpo, {{QStringLiteral("word/styles.xml"), QByteArray("<a/>")}}));
    EXPECT_THROW(MesclaArquivoDocumento(semCorpo, Linha), Exception);
    EXPECT_THROW(MesclaXmlDocumento("<w:p>", FormatoDocumento::DOCX, Linha), Exception);
}

TEST(LibreOfficeHeadless, QueueThatCannotBeReadHasNoPendingJob)
{
    qputenv("CUPS_SERVER", "/nao/existe/cups.sock");
    EXPECT_EQ(TrabalhosPendentesImpressora(QStringLiteral("fila-inexistente")), 0);
    qunsetenv("CUPS_SERVER");
}

TEST(LibreOfficeHeadless, MissingProgramIsNotInstalled)
{
    // The setter returns the previous program path, which is put back at the end so that later
    // tests in this process see the original setting.
    const QString antes = LibreOfficeHeadless::DefinePrograma(QStringLiteral("/nao/existe/soffice"));
    EXPECT_TRUE(LibreOfficeHeadless::Programa().isEmpty());
    LibreOfficeHeadless office;
    EXPECT_THROW(office.Converte({QStringLiteral("/tmp/x.odt")}, QStringLiteral("pdf")), Exception);
    LibreOfficeHeadless::DefinePrograma(antes);
}

} // namespace
