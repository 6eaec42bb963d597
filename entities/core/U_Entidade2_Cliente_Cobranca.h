#pragma once

// The pages "Espécie Cobrança" and "Instrução Cobrança" of the customer
// window's "Preferências": the collection species the customer may use (one
// of them possibly the default) and the collection instructions its boletos
// carry, each a list of a child table written at once through its small
// record window. The two record windows are one family
// (TF_Entidade2_Cliente_Item_Cobranca), told apart by their FamiliaCobranca.

#include "entities/core/U_Entidade2_Cliente.h"

#include "foundation/RegistroSQL.h"

namespace CobrancaClienteSQL {
// The customer's species with their description, type and default as text (parameter CODIGO_CLIENTE).
extern const char *const Especies;
const TabelaGravada &TabelaEspecie();
// The customer's instructions with their descriptions (parameter CODIGO_CLIENTE).
extern const char *const Instrucoes;
const TabelaGravada &TabelaInstrucao();
} // namespace CobrancaClienteSQL

// The species' type as the list shows it ('CO' "Cobrança", 'CA' "Carteira",
// 'CH' "Cheque-Pré", any other "À Vista").
QString DescricaoTipoCobranca(const QString &Tipo);

class CobrancaCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit CobrancaCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_Especie_Cobranca;
    Query *Q_Instrucao_Cliente;
    DBGrid *DBGrid7; // species
    SpeedButton *SpeedButton11; // "Adiciona"
    SpeedButton *SpeedButton12; // "Modifica"
    SpeedButton *SpeedButton13; // "Exclui"
    DBGrid *DBGrid6; // instructions
    SpeedButton *SpeedButton7;  // "&Adiciona"
    SpeedButton *SpeedButton9;  // "&Modifica"
    SpeedButton *SpeedButton10; // "&Exclui"

    void Abre() override;
    void Habilita(bool Editavel) override;
    void SpeedButto11Click(QObject *Sender);
    void SpeedButton7Click(QObject *Sender);

private:
    enum class Operacao { Adiciona, Modifica, Exclui };
    template <class Janela>
    void Opera(Query *Lista, Operacao O);
    void Q_Especie_CobrancaBeforePost(DataSet &Q);
    void Q_Especie_CobrancaAfterPost(DataSet &Q);
};

// What tells the two record windows of the family apart.
struct FamiliaCobranca {
    const char *Nome, *Legenda;
    const char *ColunaCodigo, *RotuloCodigo, *ColunaDescricao;
    const char *BotaoPesquisa;
    const char *Pesquisa; // the look-up's SELECT: description, then the code
    bool Complemento;     // the instruction's complement edit, else the species' default box
};

class TF_Entidade2_Cliente_Item_Cobranca : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Entidade2_Cliente_Item_Cobranca(const FamiliaCobranca &Familia, QWidget *Owner);

    DBEdit *DBEdit3;        // the code
    SpeedButton *b_busca;   // its search (b_familia, b_especie)
    DBEdit *DBEdit5 = nullptr;           // "Complemento" (instructions)
    DBCheckBox *DBCheckBox1 = nullptr;   // "Padrão" (species)

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void b_buscaClick(QObject *Sender);
    // The code's exit: the description (and the instruction's complement switch).
    void DBEdit3Exit(QObject *Sender);

private:
    const FamiliaCobranca &familia_;
};

class TF_Entidade2_Cliente_Itens_Instrucao_Cobranca : public TF_Entidade2_Cliente_Item_Cobranca
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Itens_Instrucao_Cobranca(QWidget *Owner = nullptr);
};

class TF_Entidade2_Cliente_Detalhe_Especie_Cobranca : public TF_Entidade2_Cliente_Item_Cobranca
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Detalhe_Especie_Cobranca(QWidget *Owner = nullptr);
};
