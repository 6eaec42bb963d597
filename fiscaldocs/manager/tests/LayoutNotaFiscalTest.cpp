/*
 * Drives the layout list, its detail window and the template editor by clicking their buttons,
 * then reads kavro_fis.layout_nota_fiscal back to see what was stored. Control is nested: the
 * helper noDetalhe opens the detail window, the fixture's janela callback runs the test's action
 * in it, and a ScopedModalHook inside that action answers the editor, the file dialogs and the
 * messages its clicks raise. Answers must therefore be installed before the click that needs them.
 * The closing test leaves the windows' buttons aside and checks the detail form's receipt query
 * and the SQL function that spells amounts in Spanish.
 */
#include "fiscaldocs/manager/U_LayoutNotaFiscal.h"

#include "fiscaldocs/manager/DesignerRelatorio.h"
#include "platform/report/Report.h"
#include "platform/report/ReportItems.h"
#include "platform/ui/Controls.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/DataBaseTest.h"

#include <QFile>
#include <QTreeWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The layout windows over db/858_edoc_impressao*.sql.

namespace {

using U_eDoc::TF_LayoutNotaFiscal;

// Adds the route into the detail window and a scratch folder to the database fixture. db, janela,
// valor, erros and mensagens are inherited, so what one step adds to the lists is still there for
// the next unless the test clears them.
class LayoutNotaFiscalTeste : public testsupport::DataBaseTest
{
protected:
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }

    // Opens the detail window on layout `id` from the list and runs `acao` in it.
    void noDetalhe(int id, const std::function<void(U_eDoc::TF_LayoutNotaFiscalDetalhe &)> &acao)
    {
        auto *lista = Form::CreateForm<TF_LayoutNotaFiscal>(nullptr);
        lista->MainTable->Open();
        // The edit click works on the list's current row, so the cursor must be on `id` first. A
        // failed assertion returns from this helper without running `acao`, which is why two tests
        // also record that the editor was really reached.
        ASSERT_TRUE(lista->MainTable->Locate(u"ID_LAYOUT_NOTA_FISCAL"_qs, Variant(id)));
        // Set before the click below, because the detail window opens and closes within that call.
        // Another form is answered with Cancel and does not run `acao`.
        janela = [&](Form *f) {
            if (f == lista->Detalhe)
                acao(*lista->Detalhe);
            return ModalResult::Cancel;
        };
        lista->B_AlteraClick(nullptr);
        lista->Free();
    }

    // googletest builds a new fixture object for each test, so each gets its own folder, deleted
    // with its files when the object goes.
    QTemporaryDir pasta;
};

// Two layouts of one description: "A&brir Arquivo" saves the row and opens
// the editor, whose own file buttons read a template into the second layout
// (saved into the second; the first keeps its own) and write it back out.
TEST_F(LayoutNotaFiscalTeste, ModeloGravadoPeloCodigoNaoPelaDescricao)
{
    // The two rows differ in id and template but not in description. Opening 8592 and then finding
    // 8591 untouched shows that the save is keyed by the id.
    executa(u"INSERT INTO kavro_fis.layout_nota_fiscal (id_layout_nota_fiscal, descricao, layout) VALUES"
            " (8591, 'NOTA DUPLICADA', convert_to('{\"title\": \"primeiro\"}', 'UTF8')),"
            " (8592, 'NOTA DUPLICADA', convert_to('{\"title\": \"segundo\"}', 'UTF8'))"_qs);
    const QString arquivo = pasta.filePath(u"novo.json"_qs);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"title": "novo", "bands": [{"type": "Detail", "height": 5,
               "items": [{"kind": "field", "dataset": "RBpp_ItemNota", "field": "descricao"}]}]})");
    // Closing flushes the buffered text to disk; the editor opens the same path later through its
    // own file button.
    f.close();
    const QString copia = pasta.filePath(u"copia.json"_qs);

    // The expectations inside the hook count for nothing if the editor does not open, so this flag
    // is checked afterwards.
    bool editor = false;
    noDetalhe(8592, [&](U_eDoc::TF_LayoutNotaFiscalDetalhe &d) {
        // Called again while its first branch is still running: the editor's file buttons raise
        // OpenFile and SaveFile requests from inside their Click. The branch on the window handles
        // the editor, the two below hand over a path through r.value.
        ScopedModalHook arquivos([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window && r.window == d.RB_Designer) {
                editor = true;
                d.RB_Designer->B_AbrirArquivo->Click();
                // Checked before B_Salvar, while the template just read differs from the stored
                // one.
                EXPECT_TRUE(d.RB_Designer->Modificado());
                d.RB_Designer->B_Salvar->Click();
                d.RB_Designer->B_SalvarArquivo->Click();
                return ModalResult::Cancel;
            }
            if (r.kind == ModalRequest::Kind::OpenFile)
                r.value = arquivo;
            if (r.kind == ModalRequest::Kind::SaveFile)
                r.value = copia;
            return ModalResult::OK;
        });
        d.B_AbrirArquivo->Click();
    });
    EXPECT_TRUE(editor);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor(u"SELECT convert_from(layout, 'UTF8') FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = 8591"_qs),
              u"{\"title\": \"primeiro\"}"_qs);
    // Looks for a fragment, so the check does not depend on how the save lays out the JSON text.
    EXPECT_TRUE(valor(u"SELECT convert_from(layout, 'UTF8') FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = 8592"_qs)
                    .contains(u"\"novo\""_qs));
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_TRUE(c.readAll().contains("\"novo\""));
}

// A file that is not a template is refused in the editor and the stored one
// stays; an empty description is refused before the editor opens.
TEST_F(LayoutNotaFiscalTeste, ArquivoInvalidoEDescricaoVazia)
{
    // 8593 has a short template that can be compared exactly afterwards. The description of 8594
    // is a single blank, which has to be refused like an empty one.
    executa(u"INSERT INTO kavro_fis.layout_nota_fiscal (id_layout_nota_fiscal, descricao, layout) VALUES"
            " (8593, 'NOTA', convert_to('{}', 'UTF8')), (8594, ' ', NULL)"_qs);
    const QString arquivo = pasta.filePath(u"ruim.json"_qs);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Report/>");
    f.close();
    // Counts across both calls of `abre`: 1 after 8593, and still 1 after 8594 because that editor
    // must not open.
    int editores = 0;
    const auto abre = [&](int id) {
        noDetalhe(id, [&](U_eDoc::TF_LayoutNotaFiscalDetalhe &d) {
            ScopedModalHook h([&](ModalRequest &r) {
                if (r.kind == ModalRequest::Kind::Window && r.window == d.RB_Designer) {
                    ++editores;
                    d.RB_Designer->B_AbrirArquivo->Click();
                    EXPECT_FALSE(d.RB_Designer->Modificado());
                    return ModalResult::Cancel;
                }
                // Requests other than the editor and the open dialog are messages here. Their text
                // is collected by hand, since the refusal of 8594 is checked through mensagens.
                if (r.kind == ModalRequest::Kind::OpenFile)
                    r.value = arquivo;
                else
                    mensagens << r.text;
                return ModalResult::OK;
            });
            d.B_AbrirArquivo->Click();
        });
    };
    abre(8593);
    EXPECT_EQ(editores, 1);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(u"não é um modelo"_qs)) << erros[0].toStdString();
    EXPECT_EQ(valor(u"SELECT convert_from(layout, 'UTF8') FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = 8593"_qs),
              u"{}"_qs);

    abre(8594);
    EXPECT_EQ(editores, 1) << "no editor without a description";
    EXPECT_TRUE(mensagens.contains(u"É necessário preencher o campo Descrição! Por favor, verifique!"_qs));
}

// The layout editor behind "A&brir Arquivo": the stored template's bands and items
// listed, an item's text, place, size and font changed and saved into the
// layout's row; a layout without template opens empty and closing without a
// change asks nothing; a changed one asks, and "Cancel" keeps it open, "No"
// leaves the row as it was.
TEST_F(LayoutNotaFiscalTeste, DesignerEditaEGravaOModelo)
{
    executa(u"INSERT INTO kavro_fis.layout_nota_fiscal (id_layout_nota_fiscal, descricao, layout) VALUES"
            " (8595, 'NOTA DESENHO', convert_to('{\"title\": \"nota\", \"bands\": [{\"type\": \"Detail\", \"height\": 6,"
            " \"dataset\": \"RBpp_ItemNota\", \"items\": [{\"kind\": \"label\", \"caption\": \"Produto\"},"
            " {\"kind\": \"field\", \"dataset\": \"RBpp_ItemNota\", \"field\": \"descricao\", \"left\": 30}]}]}', 'UTF8')),"
            " (8596, 'NOTA VAZIA', NULL)"_qs);
    QStringList perguntas;
    int previas = 0;
    // Opens the editor on layout `id`, runs `acao` and then closes it, answering questions with
    // `resposta`. That parameter is a copy held by reference in the hook, so changing it there
    // alters the later answers of this call alone.
    const auto noDesigner = [&](int id, ModalResult resposta, const std::function<void(U_eDoc::TF_DesignerRelatorio &)> &acao) {
        noDetalhe(id, [&](U_eDoc::TF_LayoutNotaFiscalDetalhe &d) {
            ScopedModalHook editor([&](ModalRequest &r) {
                if (r.kind == ModalRequest::Kind::Window && r.window == d.RB_Designer) {
                    EXPECT_TRUE(db->InTransaction()) << "the editor runs in a transaction";
                    acao(*d.RB_Designer);
                    // DesignerClose is called directly, as the hook stands in for the window's
                    // modal loop. It starts from Hide, and a handler that refuses to close sets
                    // None. With Cancel the first call asks and yields None, the answer becomes
                    // No, and the second call asks again: two questions in all.
                    CloseAction fecha = CloseAction::Hide;
                    d.RB_Designer->DesignerClose(fecha);
                    if (fecha == CloseAction::None) {
                        // Kept open: the next answer closes without saving.
                        resposta = ModalResult::No;
                        d.RB_Designer->DesignerClose(fecha);
                    }
                    return ModalResult::Cancel;
                }
                // Must come after the editor's branch, because the editor is a Window request too.
                // What is left is the preview.
                if (r.kind == ModalRequest::Kind::Window) {
                    ++previas;
                    return ModalResult::Cancel;
                }
                // Plain warnings land in the same list as the save question, and in the order
                // raised.
                perguntas << r.text;
                return resposta;
            });
            d.B_AbrirArquivo->Click();
        });
        // Whatever the answer was, the transaction seen open inside the editor must have ended by
        // the time the detail window is gone.
        EXPECT_FALSE(db->InTransaction());
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    };
    const auto modelo = [this](int id) {
        return valor(u"SELECT convert_from(layout, 'UTF8') FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = %1"_qs.arg(id));
    };

    // An empty layout: no bands; closed unchanged, nothing asked, nothing stored.
    noDesigner(8596, ModalResult::Yes, [](U_eDoc::TF_DesignerRelatorio &d) { EXPECT_EQ(d.ArvoreRelatorio->topLevelItemCount(), 0); });
    // The answer prepared was Yes, so a question asked by mistake would show up here. The NULL
    // template reads back as empty text.
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_TRUE(modelo(8596).isEmpty());

    // The field moved, widened and in bold, the label retitled; saved on close.
    noDesigner(8595, ModalResult::Yes, [&](U_eDoc::TF_DesignerRelatorio &d) {
        ASSERT_EQ(d.ArvoreRelatorio->topLevelItemCount(), 1);
        ASSERT_EQ(d.ArvoreRelatorio->topLevelItem(0)->childCount(), 2);
        // Arguments are band and item, both counted from 0: (0, 1) is the field "descricao", (0,
        // 0) the label. Selecting fills the edit boxes from the item, so B_Aplicar has to be
        // pressed before the next selection.
        d.Seleciona(0, 1);
        EXPECT_EQ(d.edtTexto->Text(), u"descricao"_qs);
        EXPECT_EQ(d.edtEsquerda->Text(), u"30.00"_qs);
        // Typed with a decimal comma although the box shows "30.00"; it must be read back as 42.5.
        d.edtEsquerda->SetText(u"42,5"_qs);
        d.edtLargura->SetText(u"80"_qs);
        d.edtTamanhoFonte->SetText(u"11"_qs);
        d.chkNegrito->setChecked(true);
        d.B_Aplicar->Click();
        d.Seleciona(0, 0);
        d.edtTexto->SetText(u"Mercadoria"_qs);
        d.B_Aplicar->Click();
        // A place that is no number is refused and changes nothing.
        d.Seleciona(0, 0);
        d.edtTopo->SetText(u"dois"_qs);
        d.B_Aplicar->Click();
        // The new field is left selected, so the text and B_Aplicar that follow go to it. It is
        // appended, and is found as item 2 below.
        d.B_NovoCampo->Click();
        d.edtTexto->SetText(u"valor_total"_qs);
        d.B_Aplicar->Click();
        d.B_Visualizar->Click();
        EXPECT_TRUE(d.Modificado());
    });
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(perguntas, (QStringList{u"Valor inválido em Topo: \"dois\""_qs, u"Deseja salvar as alterações?"_qs}));
    Report lido;
    const QString gravado = modelo(8595);
    ASSERT_FALSE(gravado.isEmpty());
    // Parses the saved text with the report reader itself. Each dataset name is mapped to null,
    // which is enough to check the items without any data.
    readReportTemplate(lido, gravado.toUtf8(), {{u"RBpp_ItemNota"_qs, nullptr}, {u"RBpp_NotaFiscal"_qs, nullptr},
                                                {u"RBpp_Imprime_Comprovante_Retencao"_qs, nullptr}});
    ASSERT_EQ(lido.bands().size(), 1u);
    const auto &itens = lido.bands()[0]->items();
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(dynamic_cast<ReportLabel *>(itens[0].get())->caption, u"Mercadoria"_qs);
    const auto *campo = dynamic_cast<ReportField *>(itens[1].get());
    EXPECT_DOUBLE_EQ(campo->left, 42.5);
    EXPECT_DOUBLE_EQ(campo->width, 80);
    EXPECT_TRUE(campo->font.bold());
    EXPECT_DOUBLE_EQ(campo->font.pointSizeF(), 11);
    EXPECT_EQ(dynamic_cast<ReportField *>(itens[2].get())->fieldName, u"valor_total"_qs);
    EXPECT_TRUE(gravado.contains(u"\"RBpp_ItemNota\""_qs));

    // Changed, then "Cancel" keeps the editor open and "No" leaves the row.
    perguntas.clear();
    // Builds on the save above: item 2 is the field added there. The row must still equal
    // `gravado` character for character.
    noDesigner(8595, ModalResult::Cancel, [](U_eDoc::TF_DesignerRelatorio &d) {
        d.Seleciona(0, 2);
        d.B_ExcluirItem->Click();
    });
    EXPECT_EQ(perguntas, (QStringList{u"Deseja salvar as alterações?"_qs, u"Deseja salvar as alterações?"_qs}));
    EXPECT_EQ(modelo(8595), gravado);
}

// The IVA retention receipt the layouts may print: supplier, titles and the
// retained total in Spanish words in the receipt's currency.
TEST_F(LayoutNotaFiscalTeste, ComprovanteRetencaoIva)
{
    // The query belongs to the detail form, so its fields are read before Free. The test inserts
    // no receipt; 8581 must already be in the database.
    auto *d = Form::CreateForm<U_eDoc::TF_LayoutNotaFiscalDetalhe>(nullptr);
    Query &q = *d->Q_Imprime_Comprovante_Retencao;
    q.ParamByName(u"ID_RELACIONAMENTO_RETENCAO_IVA"_qs).SetValue(Variant(8581));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.FieldByName(u"numero_titulos"_qs).AsString(), u"001-001-0004711, 001-001-0004712"_qs);
    EXPECT_EQ(q.FieldByName(u"valor_total_extenso"_qs).AsString(), u"un millón doscientos cincuenta mil guaraníes"_qs);
    EXPECT_EQ(q.FieldByName(u"razao_social"_qs).AsString(), u"Distribuidora Aurora Ltda"_qs);
    EXPECT_EQ(q.FieldByName(u"cifra"_qs).AsString(), u"Gs."_qs);
    d->Free();
    struct Caso {
        const char *valor;
        QString texto;
    };
    // Each value picks a form that changes in Spanish: 21 is "veintiuno" alone but "veintiún"
    // before "mil", 100 is "cien" but 101 "ciento uno", 1000 takes no "un", and 15.5 gives its
    // fraction as two digits, 50/100.
    const Caso casos[] = {
        {"1", u"uno"_qs},
        {"21", u"veintiuno"_qs},
        {"100", u"cien"_qs},
        {"101", u"ciento uno"_qs},
        {"1000", u"mil"_qs},
        {"21000", u"veintiún mil"_qs},
        {"31500", u"treinta y un mil quinientos"_qs},
        {"2000000", u"dos millones"_qs},
        {"1001001", u"un millón mil uno"_qs},
        {"1000000000", u"mil millones"_qs},
        {"15.5", u"quince con 50/100"_qs},
        {"0", u"cero"_qs},
    };
    // With NULL as second argument the words come without a currency, unlike the receipt's total,
    // which ends in "guaraníes".
    for (const Caso &c : casos)
        EXPECT_EQ(valor(u"SELECT kavro.extenso_espanhol(%1, NULL)"_qs.arg(QString::fromLatin1(c.valor))), c.texto) << c.valor;
}

} // namespace
