#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"

TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe = nullptr;

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe"));
    SetCaption(QStringLiteral("Título Pagar Detalhe"));
    b_parcela = AddButton(QStringLiteral("b_parcela"), QStringLiteral("G&erar Parcelas"));

    // The origin options, with "Acadêmico" only where the school is used;
    // "Adiantamento" is never chosen here.
    QStringList itens{QStringLiteral("Notas de Entradas"), QStringLiteral("Contratos"), QStringLiteral("Adiantamento"),
                      QStringLiteral("Outras Despesas"), QStringLiteral("Previsões")};
    QStringList valores{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("D"),
                        QStringLiteral("P")};
    if (RetornaConfiguracao(QStringLiteral("utiliza_academico")).toInt() == 1) {
        itens << QStringLiteral("Acadêmico");
        valores << QStringLiteral("C");
    }
    itens << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
    valores << QStringLiteral("O") << QStringLiteral("L");
    RG_Origem = new DBRadioGroup(Client(), QStringLiteral("RG_Origem"), QStringLiteral("Origem"), itens, nullptr,
                                 QStringLiteral("ORIGEM"), valores);
    RG_Origem->SetItemEnabled(2, false);
    Client()->AddRow(RG_Origem);
    DBEdit20 = new DBEdit(Client(), QStringLiteral("DBEdit20"), nullptr, QStringLiteral("CODIGO_EMPRESA"));
    b_Empresa = new SpeedButton(Client(), QStringLiteral("b_Empresa"), QString());
    Client()->AddRow(QStringLiteral("Empresa"), DBEdit20);
    Client()->AddRow(b_Empresa);

    Q_Custo_Titulo_Pagar = new Query(QStringLiteral("Data_Base"), this);
    Q_Custo_Titulo_Pagar->setObjectName(QStringLiteral("Q_Custo_Titulo_Pagar"));
    Q_Custo_Titulo_Pagar->SQL.SetText(QStringLiteral(R"(SELECT C.SEQUENCIAL_CUSTO_TITULO_PAGAR,
       C.SEQUENCIAL_TITULO_PAGAR,
       C.CODIGO_EMPENHO,
       C.CODIGO_OBJETO_CUSTO,
       C.VALOR,
       C.OBSERVACAO
  FROM KAVRO_FIN.CUSTO_TITULO_PAGAR C
 WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
 ORDER BY C.CODIGO_OBJETO_CUSTO)"));

    Q_Total = new Query(QStringLiteral("Data_Base"), this);
    Q_Total->setObjectName(QStringLiteral("Q_Total"));
    Q_Total->SQL.SetText(QStringLiteral(R"(SELECT T.VALOR VALOR_ADIANTAMENTO,
       0 T_COMPENSADO,
       0 T_RESARCIDO,
       T.VALOR SALDO
  FROM KAVRO_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE
   AND T.ORIGEM = 'A')"));
}

void TF_Titulo_Pagar_Detalhe::Grava()
{
    TF_DetailGrid2::Grava();
    if (AposGravar)
        AposGravar();
}

DataControl *TF_Titulo_Pagar_Detalhe::editor(const QString &Coluna)
{
    for (QWidget *w : findChildren<QWidget *>()) {
        auto *c = dynamic_cast<DataControl *>(w);
        if (c && !w->isWindow() && c->DataField().compare(Coluna, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

void TF_Titulo_Pagar_Detalhe::AbreCustos()
{
    Q_Custo_Titulo_Pagar->Close();
    Q_Custo_Titulo_Pagar->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(MainTable ? MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value() : Variant());
    Q_Custo_Titulo_Pagar->Open();
}

bool TF_Titulo_Pagar_Detalhe::PossuiCustos()
{
    AbreCustos();
    return !Q_Custo_Titulo_Pagar->IsEmpty();
}

void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {}

void TF_Titulo_Pagar_Detalhe::HabilitaOpcoesOrigem(const QString &Origem)
{
    const QStringList &valores = RG_Origem->Values;
    const bool conversao = Origem == QLatin1String("O");
    RG_Origem->setEnabled(!conversao);
    for (int i = 0; i < valores.size(); ++i) {
        const QString &v = valores[i];
        if (v == QLatin1String("L") || v == QLatin1String("A"))
            RG_Origem->SetItemEnabled(i, false);
        else if (v == QLatin1String("O"))
            RG_Origem->SetItemEnabled(i, conversao);
    }
}

void TF_Titulo_Pagar_Detalhe::BloqueiaEmpresa()
{
    HabilitaEdicaoCampo(DBEdit20, false);
    b_Empresa->SetEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::FocaCampo(const QString &Coluna)
{
    if (DataControl *c = editor(Coluna)) {
        auto *w = dynamic_cast<QWidget *>(c);
        if (w->isEnabled() && w->isVisible())
            w->setFocus();
    }
}

void TF_Titulo_Pagar_Detalhe::BloqueiaCampo(const QString &Coluna)
{
    if (DataControl *c = editor(Coluna)) {
        auto *w = dynamic_cast<QWidget *>(c);
        HabilitaEdicaoCampo(w, false);
        w->setEnabled(false);
    }
}

void TF_Titulo_Pagar_Detalhe::MostraConsulta()
{
    VinculaControles(nullptr);
    ShowModal();
}
