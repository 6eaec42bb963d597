#pragma once

// The supplier window's page "Fornecimento": the material families and
// groups the supplier serves and, for the family/group under the cursor, the
// materials it supplies. Rows are edited in the record windows of
// JanelasFornecimento.h; everything is written into the transaction the
// entity window holds open.

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

#include "platform/db/Variant.h"

class ComboBox;
class DBGrid;
class Edit;
class Panel;
class Query;
class SpeedButton;
class TabSheet;
class TF_Entidade2_Fornecedor;

class FornecimentoFornecedor : public QObject
{
    Q_OBJECT
public:
    FornecimentoFornecedor(TF_Entidade2_Fornecedor &Janela, TabSheet *Pagina);

    Query *qryGrupoFornecedor;
    Query *qryFornecimento;
    DBGrid *dbgGrupoFornecedor;
    DBGrid *DBGrid5; // materials (several rows can be chosen)
    SpeedButton *sbInsGrupoFornecedor, *sbEditGrupoFornecedor, *sbDelGrupoFornecedor, *sbAdicionaTodosGrupoFornecedor;
    SpeedButton *sbInsMaterialFornecedor, *sbEditMaterialFornecedor, *sbDelMaterialFornecedor;
    // "Pesquisa" above each list: a column and the text its rows begin with.
    ComboBox *cbPesqFornecimento, *cbPesqMatFornecimento;
    Edit *edtPesqFornecimento, *edtPesqMatFornecimento;

    // Reads the supplier's links (and the first one's materials).
    void Abre();
    // After a window stored a row: the list read again, standing on it.
    void AtualizaGridFamiliaGrupo(const Variant &Familia, const Variant &Grupo);
    void AtualizaGridMaterial(const Variant &Material);
    void AtualizaBotoesFornecimento();
    // Showing the page focuses the family/group search.
    void tsFornecimentoShow();

    void sbInsGrupoFornecedorClick();
    void sbEditGrupoFornecedorClick();
    // Refused while the supplier has materials of the family and group.
    void sbDelGrupoFornecedorClick();
    void sbAdicionaTodosGrupoFornecedorClick();
    // Links every missing material of the family/group at once (one
    // all-or-nothing insert), or opens the material window.
    void sbInsMaterialFornecedorClick();
    void sbEditMaterialFornecedorClick();
    // Deletes the chosen materials in one statement.
    void sbDelMaterialFornecedorClick();

private:
    Variant CodigoFornecedor() const;
    void AbreMateriais();
    // The search of a list: its column box, text box and the list's columns
    // (a code column takes digits only).
    void Pesquisa(Panel *Pai, DBGrid *Grade, ComboBox *&Colunas, Edit *&Texto, const QString &Nome,
                  const QList<std::pair<QString, QString>> &Opcoes);
    template <class Janela, class Prepara>
    void AbreJanela(Prepara Preparo);
    TF_Entidade2_Fornecedor &janela_;
};
