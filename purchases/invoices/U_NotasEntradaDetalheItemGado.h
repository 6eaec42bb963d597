#pragma once

// One livestock-species line of an invoice ("Detalhes dos Itens da Nota de
// Entrada"), over the record window's Q_ItemEspecieNota (MainTable): the
// species, quantity, price and unit are shown locked; the clerk works the
// CFOP and the ICMS, IPI and PIS/COFINS data, recomputed from the line total
// by taxrules::VerificaSituacaoEspecie. The record window's "Modifica" of the
// species tab opens it with AlteraRegistro; the list's checks and the summary
// routine run inside its save.

#include "foundation/forms/U_DetailGrid.h"
#include "purchases/taxrules/SituacaoGado.h"

#include "platform/ui/DBControls.h"

class TF_NotasEntradaDetalhe;

class TF_NotasEntradaDetalheItemEspecie : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalheItemEspecie(QWidget *Owner = nullptr);

    TF_NotasEntradaDetalhe *Detalhe = nullptr;

    Panel *Panel1;
    DBEdit *DBEdit1;        // ID_ESPECIE_GADO
    DBEdit *DBEdit2;        // QUANTIDADE
    DBEdit *DBEdit3;        // VALOR_UNITARIO
    DBEdit *DBEdit5;        // CODIGO_UNIDADE_MEDIDA
    DBEdit *DBEdit7;        // VALOR_TOTAL
    DBEdit *DBEdit18;       // CODIGO_NATUREZA_OPERACAO
    DBEdit *DBEdit4;        // NCM
    PageControl *PageControl4;
    TabSheet *TabSheet10, *TabSheet12, *TabSheet13;
    DBEdit *DBEdit20;       // CODIGO_SITUACAO_TRIBUTARIA
    DBEdit *DBEdit6;        // ALIQUOTA_ICMS
    DBEdit *DBEdit16;       // REDUCAO_BASE_ICMS
    DBEdit *DBEdit43;       // BASE_CALCULO_ICMS
    DBEdit *DBEdit44;       // VALOR_ICMS_NFE
    DBEdit *Edt_IcmsDiferido;
    DBEdit *DBEdit38;       // SITUACAO_TRIBUTARIA_IPI
    DBEdit *DBEdit8;        // ALIQUOTA_IPI_NFE
    DBEdit *DBEdit47;       // BASE_CALCULO_IPI
    DBEdit *DBEdit48;       // VALOR_IPI_NFE
    DBEdit *DBEdit49;       // CODIGO_BASE_CREDITO_PISCOFINS
    DBEdit *DBEdit50;       // CODIGO_TIPO_CREDITO_PISCOFINS
    DBEdit *DBEdit51;       // SITUACAO_TRIBUTARIA_PIS
    DBEdit *DBEdit52;       // BASE_CALCULO_PIS
    DBEdit *DBEdit53;       // ALIQUOTA_PERCENTUAL_PIS
    DBEdit *DBEdit54;       // ALIQUOTA_PERCENTUAL_COFINS
    DBEdit *DBEdit55;       // CRED_PRESUMIDO_PISCOFINS
    DBEdit *DBEdit56;       // VALOR_PIS_NFE
    DBEdit *DBEdit57;       // VALOR_COFINS_NFE

    // Look-ups (F3 in their boxes; in the NCM box, the CFOP's).
    SpeedButton *SpeedButton2, *SpeedButton3, *b_cfop, *b_STributaria, *b_pesquisa_st_ipi, *b_base_credito,
        *b_tipo_credito, *b_sit_pis_cofins;

    // The ICMS and PIS/COFINS CSTs at opening and as last left.
    QString codigo_situacao_tributaria_old, codigo_situacao_tributaria_new;
    QString sit_trib_pis_cofins_old, sit_trib_pis_cofins_new;

    void FormShow(QObject *Sender) override;
    // The recomputation from the line's three CSTs.
    void verifica_situacao(const taxrules::FlagsSituacaoEspecie &Flags);
    void DBEdit20Exit(QObject *Sender);
    void DBEdit38Exit(QObject *Sender);
    void DBEdit18Exit(QObject *Sender);
    // Quantity and unit price: the total, recomputed when it changed.
    void DBEdit2Exit(QObject *Sender);
    // PIS/COFINS CST: its description; a new code takes the company's default rates.
    void DBEdit51Exit(QObject *Sender);
    // Species, unit, credit base and credit type: their descriptions.
    void DBEdit1Exit(QObject *Sender);
    void DBEdit5Exit(QObject *Sender);
    void DBEdit49Exit(QObject *Sender);
    void DBEdit50Exit(QObject *Sender);

private:
    // A tax box left with a value other than the stored one recomputes.
    void recalculaSeMudou(const char *Campo);
};

extern TF_NotasEntradaDetalheItemEspecie *F_NotasEntradaDetalheItemEspecie;
