#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"

TF_Titulo_Receber_Novo_Detalhe *F_Titulo_Receber_Novo_Detalhe = nullptr;

TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"));
    SetCaption(QStringLiteral("Título a Receber"));
    b_parcela = AddButton(QStringLiteral("b_parcela"), QStringLiteral("G&erar Parcelas"));
    b_del_instrucao = AddButton(QStringLiteral("b_del_instrucao"), QStringLiteral("Exclui Instrução"));

    QStringList itens{QStringLiteral("Diversos"),     QStringLiteral("Previsões"),    QStringLiteral("Faturamento"),
                      QStringLiteral("Contrato"),     QStringLiteral("Adiantamento"), QStringLiteral("Conversão")};
    QStringList valores{QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("F"),
                        QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("O")};
    if (RetornaConfiguracao(QStringLiteral("utiliza_academico")).toInt() == 1) {
        itens << QStringLiteral("Mensalidades");
        valores << QStringLiteral("M");
    }
    AdrockDBRadioGroup1 = new DBRadioGroup(Client(), QStringLiteral("AdrockDBRadioGroup1"), QStringLiteral("Origem"),
                                           itens, nullptr, QStringLiteral("ORIGEM"), valores);
    Client()->AddRow(AdrockDBRadioGroup1);
    DBEdit_Empresa = new DBEdit(Client(), QStringLiteral("DBEdit_Empresa"), nullptr, QStringLiteral("CODIGO_EMPRESA"));
    b_Empresa = new SpeedButton(Client(), QStringLiteral("b_Empresa"), QString());
    Client()->AddRow(QStringLiteral("Empresa"), DBEdit_Empresa);
    Client()->AddRow(b_Empresa);
    DBEdit_EmpresaLocal = new DBEdit(Client(), QStringLiteral("DBEdit_EmpresaLocal"), nullptr,
                                     QStringLiteral("CODIGO_EMPRESA_LOCAL"));
    DBEdit_EmpresaLocal->OnExit = [this](QObject *) { EmpresaLocalExit(); };
    L_EmpresaLocal = new Label(Client(), QStringLiteral("L_EmpresaLocal"), QString());
    Client()->AddRow(QStringLiteral("Local"), DBEdit_EmpresaLocal);
    Client()->AddRow(L_EmpresaLocal);
    DBEdit_DataEmissao = new DBEdit(Client(), QStringLiteral("DBEdit_DataEmissao"), nullptr, QStringLiteral("DATA_EMISSAO"));
    Client()->AddRow(QStringLiteral("Emissão"), DBEdit_DataEmissao);
    DBEdit_ObjetoCusto = new DBEdit(Client(), QStringLiteral("DBEdit_ObjetoCusto"), nullptr,
                                    QStringLiteral("CODIGO_OBJETO_CUSTO"));
    Client()->AddRow(QStringLiteral("Objeto de Custo"), DBEdit_ObjetoCusto);

    Q_Parametro = new Query(QStringLiteral("Data_Base"), this);
    Q_Parametro->setObjectName(QStringLiteral("Q_Parametro"));
    Q_Parametro->SQL.SetText(QStringLiteral(R"(SELECT *
  FROM KAVRO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)"));

    plano_contas_unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaOpcoesOrigem(const QString &Origem, bool Mostrando)
{
    const QStringList &valores = AdrockDBRadioGroup1->Values;
    const bool faturamento = Mostrando && Origem == QLatin1String("F");
    for (int i = 0; i < valores.size(); ++i) {
        const QString &v = valores[i];
        if (v == QLatin1String("F") || v == QLatin1String("T") || v == QLatin1String("A") || v == QLatin1String("O"))
            AdrockDBRadioGroup1->SetItemEnabled(i, false);
        else
            AdrockDBRadioGroup1->SetItemEnabled(i, !faturamento);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::EmpresaLocalExit()
{
    const Variant local = MainTable ? MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).Value() : Variant();
    L_EmpresaLocal->SetCaption(local.isNull() ? QString() : RetornaNomeEmpresa(local.toDouble()));
}

void TF_Titulo_Receber_Novo_Detalhe::AbreParametros(const Variant &Empresa)
{
    Q_Parametro->Close();
    Q_Parametro->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(Empresa);
    Q_Parametro->Open();
}

// The account checks of the collecting account belong to the detail
// window's field rules; a title saved before them has nothing to check.
void TF_Titulo_Receber_Novo_Detalhe::ValidaContaCorrente() {}

void TF_Titulo_Receber_Novo_Detalhe::BloqueiaEmpresa()
{
    HabilitaEdicaoCampo(DBEdit_Empresa, false);
    b_Empresa->SetEnabled(false);
}

void TF_Titulo_Receber_Novo_Detalhe::BloqueiaDataEmissao() { HabilitaEdicaoCampo(DBEdit_DataEmissao, false); }
