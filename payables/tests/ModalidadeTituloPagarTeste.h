#pragma once

// The fixture of the tests that work through the payment modality window: a
// title of its own (55001), its stored rows, and the window opened on a new
// row or on the current one.

#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/tests/DetalheTituloPagarTeste.h"

#include <QTabWidget>

class ModalidadeTituloPagarTest : public TituloPagarDetalheTest
{
protected:
    // A title of its own: 1000.00 of supplier 10 (Aurora), origin 'D'.
    static constexpr double Titulo = 55001;
    void SetUp() override
    {
        TituloPagarDetalheTest::SetUp();
        testsupport::execAdmin(
            "DELETE FROM kavro_fin.item_pagamento_eletronico WHERE sequencial_titulo_pagar = 55001;"
            "DELETE FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 55001;"
            "DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 55001;"
            "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
            " codigo_fornecedor, numero_titulo,"
            " origem, sequencial_especie_titulo, codigo_indice, data_emissao, data_vencimento_original, data_vencimento,"
            " valor, despesas, abatimento, multa, mora_diaria, juros_multa, juros_mora, desconto, desconto_diario,"
            " valor_juros, situacao_aprovacao, usuario_criacao)"
            " SELECT 55001, codigo_empresa, codigo_empresa_local, 10, 'MOD-1', 'D', sequencial_especie_titulo, 1, DATE '2026-12-01',"
            " DATE '2026-12-28', DATE '2026-12-28', 1000.00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N', 'ANA'"
            " FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 5904;");
    }

    // A stored row of the title.
    static void linha(int id, const char *banco, const char *forma, double valor, const char *extra = "")
    {
        testsupport::execAdmin(QStringLiteral("INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade,"
                                              " sequencial_titulo_pagar, codigo_banco_modalidade, modalidade_pagamento,"
                                              " valor) VALUES (%1, 55001, %2, '%3', %4); %5")
                                   .arg(id)
                                   .arg(QString::fromLatin1(banco), QString::fromLatin1(forma))
                                   .arg(valor, 0, 'f', 2)
                                   .arg(QString::fromUtf8(extra))
                                   .toStdString());
    }

    TF_Titulo_Pagar_Detalhe_Modalidade *modalidade() const { return detalhe()->F_Modalidade; }

    // The visible pages of the modality window.
    QStringList paginasVisiveis() const
    {
        QStringList r;
        PageControl &p = *modalidade()->PageControl1;
        for (int i = 0; i < p.count(); ++i)
            if (p.isTabVisible(i))
                r << p.widget(i)->objectName();
        return r;
    }

    // "Ad&iciona" on the title (this fixture's own unless another is
    // given): the modality window on a new row; `acao` runs while it is shown.
    void novaLinhaPelaJanela(const std::function<void()> &acao, double titulo = Titulo)
    {
        edita(titulo, [&] {
            detalhe()->PageControl1->SetActivePage(detalhe()->TabSheet4);
            detalhe()->SpeedButton1->Click();
            detalhe()->Cancela();
        },
              [&](Form *w) {
                  if (w != modalidade())
                      return ModalResult::Cancel;
                  acao();
                  return ModalResult::OK;
              });
    }

    // The modality window over the title's current row, opened by
    // "&Modifica"; `acao` runs while it is shown.
    void modificaLinha(const std::function<void()> &acao)
    {
        edita(Titulo, [&] {
            detalhe()->PageControl1->SetActivePage(detalhe()->TabSheet4);
            detalhe()->SpeedButton2->Click();
            detalhe()->Cancela();
        },
              [&](Form *w) {
                  if (w == modalidade())
                      acao();
                  return ModalResult::Cancel;
              });
    }
};
