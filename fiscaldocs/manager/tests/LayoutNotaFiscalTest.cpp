#include "fiscaldocs/manager/U_LayoutNotaFiscal.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/DataBaseTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The layout windows over db/858_edoc_impressao*.sql.

namespace {

using U_eDoc::TF_LayoutNotaFiscal;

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
        ASSERT_TRUE(lista->MainTable->Locate(u"ID_LAYOUT_NOTA_FISCAL"_qs, Variant(id)));
        janela = [&](Form *f) {
            if (f == lista->Detalhe)
                acao(*lista->Detalhe);
            return ModalResult::Cancel;
        };
        lista->B_AlteraClick(nullptr);
        lista->Free();
    }

    QTemporaryDir pasta;
};

// Two layouts of one description: a template loaded into the second is
// written into the second, and the first keeps its own.
TEST_F(LayoutNotaFiscalTeste, ModeloGravadoPeloCodigoNaoPelaDescricao)
{
    executa(u"INSERT INTO kavro_fis.layout_nota_fiscal (id_layout_nota_fiscal, descricao, layout) VALUES"
            " (8591, 'NOTA DUPLICADA', convert_to('{\"title\": \"primeiro\"}', 'UTF8')),"
            " (8592, 'NOTA DUPLICADA', convert_to('{\"title\": \"segundo\"}', 'UTF8'))"_qs);
    const QString arquivo = pasta.filePath(u"novo.json"_qs);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"title": "novo", "bands": [{"type": "Detail", "height": 5,
               "items": [{"kind": "field", "dataset": "RBpp_ItemNota", "field": "descricao"}]}]})");
    f.close();

    noDetalhe(8592, [&](U_eDoc::TF_LayoutNotaFiscalDetalhe &d) {
        ScopedModalHook arquivoEscolhido([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::OpenFile)
                r.value = arquivo;
            return ModalResult::OK;
        });
        d.B_AbrirArquivo->Click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor(u"SELECT convert_from(layout, 'UTF8') FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = 8591"_qs),
              u"{\"title\": \"primeiro\"}"_qs);
    EXPECT_TRUE(valor(u"SELECT convert_from(layout, 'UTF8') FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = 8592"_qs)
                    .startsWith(u"{\"title\": \"novo\""_qs));

    // The stored template back to a file.
    const QString copia = pasta.filePath(u"copia.json"_qs);
    noDetalhe(8592, [&](U_eDoc::TF_LayoutNotaFiscalDetalhe &d) {
        ScopedModalHook arquivoEscolhido([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::SaveFile)
                r.value = copia;
            return ModalResult::OK;
        });
        d.B_SalvarArquivo->Click();
    });
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_TRUE(c.readAll().startsWith(R"({"title": "novo")"));
}

// A file that is not a template is refused and the stored one stays; an
// empty description is refused before any file is asked for.
TEST_F(LayoutNotaFiscalTeste, ArquivoInvalidoEDescricaoVazia)
{
    executa(u"INSERT INTO kavro_fis.layout_nota_fiscal (id_layout_nota_fiscal, descricao, layout) VALUES"
            " (8593, 'NOTA', convert_to('{}', 'UTF8')), (8594, ' ', NULL)"_qs);
    const QString arquivo = pasta.filePath(u"ruim.json"_qs);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Report/>");
    f.close();
    QStringList pedidos;
    auto hook = [&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::OpenFile) {
            pedidos << r.caption;
            r.value = arquivo;
        } else {
            mensagens << r.text;
        }
        return ModalResult::OK;
    };
    noDetalhe(8593, [&](U_eDoc::TF_LayoutNotaFiscalDetalhe &d) {
        ScopedModalHook h(hook);
        d.B_AbrirArquivo->Click();
    });
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(u"não é um modelo"_qs)) << erros[0].toStdString();
    EXPECT_EQ(valor(u"SELECT convert_from(layout, 'UTF8') FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = 8593"_qs),
              u"{}"_qs);

    pedidos.clear();
    noDetalhe(8594, [&](U_eDoc::TF_LayoutNotaFiscalDetalhe &d) {
        ScopedModalHook h(hook);
        d.B_AbrirArquivo->Click();
    });
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_TRUE(mensagens.contains(u"É necessário preencher o campo Descrição! Por favor, verifique!"_qs));
}

} // namespace
