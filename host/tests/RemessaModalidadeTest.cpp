// From the payment modality window to the bank file: rows typed in the window
// on demo titles, saved, put in the demo batches in place of their stored
// rows and sent through the host's item statement. The files must be the
// hand-laid demo files, but for what the window stores differently.

#include "payables/tests/ModalidadeTituloPagarTeste.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/tests/RemessaBancoTeste.h"

#include "platform/ui/Application.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

class RemessaDaJanelaTest : public ModalidadeTituloPagarTest
{
protected:
    void SetUp() override
    {
        ModalidadeTituloPagarTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        testsupport::execAdmin("UPDATE kavro_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '" +
                               pasta.path().toStdString() + "/';"
                               "UPDATE kavro.config_kavro SET validar_cnpj_cpf = 1;"
                               // The payables list shows the user's titles with a local company, a
                               // kind and an index, which the remittance demo titles lack.
                               "UPDATE kavro_fin.titulo_pagar t SET codigo_empresa_local = o.codigo_empresa_local,"
                               " sequencial_especie_titulo = o.sequencial_especie_titulo, codigo_indice = o.codigo_indice,"
                               " usuario_criacao = o.usuario_criacao FROM kavro_fin.titulo_pagar o"
                               " WHERE o.sequencial_titulo_pagar = 5904 AND t.sequencial_titulo_pagar IN (6010, 6013, 6104);");
    }

    DataSet &m() const { return *detalhe()->Q_Titulo_Modalidade; }
    void escreve(const char *coluna, const QString &valor) { m().FieldByName(S(coluna)).SetAsString(valor); }
    template <class T = QWidget>
    T *controle(const char *nome) const
    {
        T *c = modalidade()->PageControl1->findChild<T *>(S(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The title's stored row taken out of its batch and a new one typed in
    // the window: the bank, the form chosen at Posicao in the bank's list,
    // then `preenche`, saved with "&Grava"; the batch's item takes the new row.
    void novaLinha(int titulo, int banco, const char *lista, int posicao, const std::function<void()> &preenche)
    {
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_fin.item_pagamento_eletronico SET id_titulo_pagar_modalidade = NULL"
                                              " WHERE sequencial_titulo_pagar = %1;"
                                              "DELETE FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = %1")
                                   .arg(titulo)
                                   .toStdString());
        novaLinhaPelaJanela(
            [&] {
                m().FieldByName(S("CODIGO_BANCO_MODALIDADE")).SetAsInteger(banco);
                modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
                auto *c = controle<QComboBox>(lista);
                ASSERT_NE(c, nullptr);
                c->setCurrentIndex(posicao);
                emit c->activated(posicao);
                preenche();
                mensagens.clear();
                modalidade()->B_Grava->Click();
                EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
            },
            titulo);
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_fin.item_pagamento_eletronico i SET id_titulo_pagar_modalidade ="
                                              " (SELECT max(id_titulo_pagar_modalidade) FROM kavro_fin.titulo_pagar_modalidade m"
                                              "   WHERE m.sequencial_titulo_pagar = i.sequencial_titulo_pagar)"
                                              " WHERE i.sequencial_titulo_pagar = %1")
                                   .arg(titulo)
                                   .toStdString());
    }

    // Typed into an editor of the bank's page and left.
    void digita(const char *editor, const char *texto)
    {
        auto *e = controle<DBEdit>(editor);
        if (!e)
            return;
        e->clear();
        QTest::keyClicks(e, S(texto));
        e->CommitText();
        if (e->OnExit)
            Application::RunHandler(e, [e] { e->OnExit(e); });
    }
    void escolhe(const char *grupo, int item)
    {
        if (auto *g = controle<DBRadioGroup>(grupo))
            g->findChildren<QRadioButton *>().at(item)->click();
    }

    // The batch sent with the layout: the file written.
    QByteArray envia(const LeiauteRemessa &leiaute, const char *lote)
    {
        TelaGravada tela;
        RegistroDados pagamento;
        std::optional<RegistroDados> parametro;
        const ResultadoRemessa r = teste_remessa::EnviaLote(*db, leiaute, S(lote), tela, pagamento, parametro);
        EXPECT_TRUE(r.enviado) << r.falhas.join(u'\n').toStdString();
        return r.enviado ? LeArquivo(r.arquivo) : QByteArray();
    }
    // A demo file with texts replaced (each found once, same length).
    static QByteArray demo(const char *nome, const std::vector<std::pair<QByteArray, QByteArray>> &trocas)
    {
        QByteArray d = LeArquivo(QStringLiteral(VALTRINO_REMESSA_DATA "/") + S(nome));
        EXPECT_FALSE(d.isEmpty()) << nome;
        for (const auto &[de, para] : trocas) {
            EXPECT_EQ(de.size(), para.size());
            EXPECT_EQ(d.count(de), 1) << de.toStdString();
            d.replace(de, para);
        }
        return d;
    }
    // The line of a file holding a text, and its batch's header.
    static std::pair<QByteArray, QByteArray> linhaCom(const QByteArray &arquivo, const QByteArray &texto)
    {
        QByteArray cabecalho;
        for (const QByteArray &l : arquivo.split('\n')) {
            if (l.size() > 8 && l.at(7) == '1')
                cabecalho = l;
            if (l.contains(texto))
                return {l, cabecalho};
        }
        return {};
    }

    QTemporaryDir pasta;
};

// Bradesco CNAB 240, "Pix Transferência" with an e-mail key typed in mixed
// case: segment B carries the key as typed (positions 128-226).
TEST_F(RemessaDaJanelaTest, PixDoBradescoCnab240ComAChaveComoDigitada)
{
    testsupport::execAdmin("UPDATE kavro_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237");
    novaLinha(6104, 237, "DBCBFormaLancamentoBradesco", 18, [&] {
        escolhe("cxDBRG_tipo_chave_pix", 1);
        auto *memo = controle<DBMemo>("DBM_chave_pix");
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(S("Joao.Silva@Example.com"));
        memo->CommitText();
        Application::RunHandler(memo, [memo] { memo->OnExit(memo); });
        escreve("RAZAO_SOCIAL_FAVORECIDO", S("João da Silva Açougue"));
        escreve("TIPO_PESSOA_FAVORECIDO", S("F"));
        escreve("CNPJ_CPF_FAVORECIDO", S("123.456.789-09"));
        escreve("TIPO_PESSOA_PAGADOR", S("J"));
        escreve("CNPJ_CPF_PAGADOR", S("11.222.333/0001-81"));
        escreve("RAZAO_SOCIAL_PAGADOR", S("Valtrino Alimentos São Paulo Ltda"));
    });
    // The PIX information has no editor in the window: the demo row's.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar_modalidade SET informacao_pix = 'Pedido 4411'"
                           " WHERE sequencial_titulo_pagar = 6104");
    EXPECT_EQ(valor(S("SELECT tipo_chave || '|' || chave_pix FROM kavro_fin.titulo_pagar_modalidade"
                      " WHERE sequencial_titulo_pagar = 6104")),
              S("02|Joao.Silva@Example.com"));
    // Segment B as the demo file's (the key at 128-226), with the key as
    // typed; its batch is the PIX form 45 of the service the page chose
    // ("01", header positions 10-11 and 12-13).
    const QByteArray arquivo = envia(LeiauteBradescoCNAB240(), "2201");
    const auto [b, cabecalho] = linhaCom(arquivo, "Joao.Silva@Example.com");
    const QByteArray esperado =
        linhaCom(demo("bradesco_lote_2201.REM", {{"joao.silva@example.com", "Joao.Silva@Example.com"}}),
                 "Joao.Silva@Example.com")
            .first;
    ASSERT_EQ(b.size(), esperado.size()) << arquivo.toStdString();
    EXPECT_EQ(b.mid(13), esperado.mid(13));
    EXPECT_EQ(b.mid(127, 22), QByteArray("Joao.Silva@Example.com"));
    EXPECT_EQ(cabecalho.mid(9, 4), QByteArray("0145"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Banco do Brasil, a GPS and a GARE-SP ICMS typed on the tax page: segment N
// as the demo rows give it. The page stores the contributor's "CNPJ" as '1'
// (its code set), written "01" in 117-118; the demo GARE row had '02'.
TEST_F(RemessaDaJanelaTest, GpsEGareDoBancoDoBrasil)
{
    const auto tributo = [&](const char *receita, const char *favorecido) {
        escolhe("rgTipoContribuinteBB", 0);
        digita("dbeCodigoReceitaBB", receita);
        digita("dbeIdContribuinteBB", "11.222.333/0001-81");
        digita("dbeNomeContribuinteBB", "Valtrino Alimentos Sao Paulo Ltda");
        escreve("FINALIDADE_DOC", S("98"));
        escreve("RAZAO_SOCIAL_FAVORECIDO", S(favorecido));
        escreve("EXERCICIO", S("112026"));
    };
    novaLinha(6010, 1, "dbFormaLancamento", 10, [&] {
        tributo("2100", "Receita Federal do Brasil");
        escreve("VALOR_OUTRAS_ENTIDADES", S("150"));
    });
    novaLinha(6013, 1, "dbFormaLancamento", 13, [&] {
        tributo("0462", "Secretaria da Fazenda SP");
        escreve("INSCRICAO_ESTADUAL", S("110.042.490.114"));
        escreve("CODIGO_DIVIDA_ATIVA", S("1234567"));
        escreve("NUMERO_PARCELA_NOTIFICACAO", S("0003"));
    });
    EXPECT_EQ(valor(S("SELECT string_agg(modalidade_pagamento || '|' || tipo_contribuinte || '|' || codigo_receita_tributo"
                      " || '|' || nome_contribuinte, ';' ORDER BY sequencial_titulo_pagar)"
                      " FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar IN (6010, 6013)")),
              S("17|1|2100|VALTRINO ALIMENTOS SAO PAULO LTDA;22|1|0462|VALTRINO ALIMENTOS SAO PAULO LTDA"));
    const QByteArray arquivo = envia(LeiauteBrasil(), "2101");
    const QByteArray esperado = demo("brasil_lote_2101.REM", {{"00046202", "00046201"}});
    EXPECT_TRUE(arquivo == esperado) << PrimeiraDiferenca(arquivo, esperado).toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
