#pragma once

// The sales agent's assignment lists, on the pages of its window: order
// categories, product lines, price tables, payment conditions, sales
// regions (by sector), collection species, quotas, order numbering,
// substitutes and the commission payment criteria; and the record windows
// that edit one row of a list.
//
// Every child row carries the agent's CODIGO_REPRESENTANTE: an action first
// stores the agent (GravaPrimeiro). Rows are written at once into the
// transaction the entity window holds open. The line, region and collection
// species editors save with GravaDetalhe, which commits nothing; the
// category, substitute and payment-criterion editors save through the
// record-window base, which commits what is open (the frame's commit
// points) -- after it the window goes on in a new transaction.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class DBGrid;
class TF_Entidade2_Representante;

// A record window over a list of the agent window that saves with
// GravaDetalhe: the list's row is posted and written behind a savepoint of
// the open transaction, nothing is committed; a failure takes back what it
// wrote and leaves the row in edit.
class TF_EditorListaAgente : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_EditorListaAgente(QWidget *Owner = nullptr);
    void GravaDetalhe();
    void Grava() override;
};

class TF_Entidade2_RepresentanteCateg : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_RepresentanteCateg(QWidget *Owner = nullptr);
    DBEdit *dbSequencialCateg;
    SpeedButton *psqCategoria;
    DBCheckBox *ckDefault;
    void dbSequencialCategExit(QObject *Sender);
};

class TF_Entidade2_Representante_Detalhe_Linha : public TF_EditorListaAgente
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Representante_Detalhe_Linha(QWidget *Owner = nullptr);
    DBEdit *DBEdit1;
    SpeedButton *SpeedButton1;
    DBCheckBox *DBCheckBox1;
    void DBEdit1Exit(QObject *Sender);
};

class TF_Entidade2_Representante_Detalhe_Regiao : public TF_EditorListaAgente
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Representante_Detalhe_Regiao(QWidget *Owner = nullptr);
    DBEdit *DBEdit1; // sector
    DBEdit *DBEdit2; // region
    SpeedButton *b_setor;
    SpeedButton *b_regiao;
    void DBEdit1Exit(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
};

class TF_Entidade2_Representante_Detalhe_Especie_Cobranca : public TF_EditorListaAgente
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Representante_Detalhe_Especie_Cobranca(QWidget *Owner = nullptr);
    DBEdit *DBEdit1;
    SpeedButton *SpeedButton1;
    void DBEdit1Exit(QObject *Sender);
};

class TF_Entidade2_Representante_Detalhe_Suplente : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Representante_Detalhe_Suplente(QWidget *Owner = nullptr);
    DBEdit *DBEdit1;
    SpeedButton *SpeedButton3;
    void DBEdit1Exit(QObject *Sender);
};

class TF_CriterioPagamentoComissao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_CriterioPagamentoComissao(QWidget *Owner = nullptr);
    DBEdit *DBEdit1; // title species
    DBEdit *DBEdit2; // payee entity
    DBEdit *DBEdit3; // percentage
    DBEdit *DBEdit4; // company
    void DBEdit1Exit(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void DBEdit4Exit(QObject *Sender);
};

extern TF_Entidade2_RepresentanteCateg *F_Entidade2_RepresentanteCateg;
extern TF_Entidade2_Representante_Detalhe_Linha *F_Entidade2_Representante_Detalhe_Linha;
extern TF_Entidade2_Representante_Detalhe_Regiao *F_Entidade2_Representante_Detalhe_Regiao;
extern TF_Entidade2_Representante_Detalhe_Especie_Cobranca *F_Entidade2_Representante_Detalhe_Especie_Cobranca;
extern TF_Entidade2_Representante_Detalhe_Suplente *F_Entidade2_Representante_Detalhe_Suplente;
extern TF_CriterioPagamentoComissao *F_CriterioPagamentoComissao;

// The lists of one agent window (made by it, living as long as it).
class ListasRepresentante : public QObject
{
    Q_OBJECT
public:
    explicit ListasRepresentante(TF_Entidade2_Representante &Janela);
    ~ListasRepresentante() override;

    Query *Q_Categoria_Pedido;
    Query *Q_Linha;
    Query *Q_Tabela_Preco;
    Query *Q_Condicao_Pagamento;
    Query *Q_Regiao_Venda;
    Query *Q_Especie_Pagamento;
    Query *Q_Cota;
    Query *Q_Numeracao_Pedidos;
    Query *Q_Suplente;

    SpeedButton *b_adiciona_cat_pedido, *b_modifica_cat_pedido, *b_exclui_cat_pedido, *b_AdicionarTodasCatPedido;
    SpeedButton *b_adiciona_linha, *b_modifica_linha, *b_exclui_linha, *b_AdicionarTodasLinhas;
    SpeedButton *b_adiciona_tab_preco, *b_exclui_tab_preco, *b_AdicionarTodasTabelas;
    SpeedButton *b_adiciona_cond_pgto, *b_exclui_cond_pgto, *AdicinarTodasCondicoes;
    SpeedButton *b_adiciona_reg_venda, *b_exclui_reg_venda, *b_AdicinarTodasRegioes;
    SpeedButton *b_adiciona_esp_pgto, *b_modifica_esp_pgto, *b_exclui_esp_pgto, *b_AdicinarTodasEspecies;
    SpeedButton *b_AddCota, *b_ExCota, *b_AdicinarTodasCotas;
    SpeedButton *b_adiciona_pedidos, *b_exclui_pedidos;
    SpeedButton *SpeedButton12, *SpeedButton7, *SpeedButton10; // substitutes: add, change, delete
    SpeedButton *b_AddPagamentoComissao, *b_ModPagamentoComissao, *b_ExcPagamentoComissao;
    DBGrid *DBGrid11; // regions of the current sector
    DBGrid *DBGrid12; // sectors
    DBGrid *DBCtrlGrid1; // order numbering

    // Opens every list with the agent's code (the quotas only when shown).
    void Abre(bool Cotas);
    void AbreRegioes();
    // The numbering's "Adiciona" again (the window's enabling).
    void HabilitaNumeracao(bool Habilita);
    void b_AddPagamentoComissaoClick(QObject *Sender);

private:
    TF_Entidade2_Representante &janela_;
    Variant agente() const;
    void reabre(Query *q);
    // A list row written at once (behind a savepoint of the open transaction).
    void grava(Query *q);
    // The same; a refused write takes back the list's pending change and reads it again.
    void gravaOuDesfaz(Query *q);
    void excluiLinha(Query *q);
    void adicionaTodos(const char *Sql, const QString &Pergunta, Query *q);
    void adicionaPesquisa(Query *q, const char *Pesquisa, int Resultado, const char *Coluna,
                          const char *Conversao = nullptr);
    // Runs an editor's operation on a list; a commit of the editor's base
    // leaves the window a new transaction.
    void edita(const std::function<void()> &Operacao, Query *q);
    void numeracaoGravada();
    // "Adiciona" and "Modifica" (also the grid's double click) of a list
    // edited in a record window: the agent stored first (then in edit with Edita).
    void ligaEditor(SpeedButton *Adiciona, SpeedButton *Modifica, DBGrid *Grade, TF_DetailGridBase *Editor, Query *q,
                    bool Edita);
};
