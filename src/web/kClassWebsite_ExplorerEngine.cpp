// The text of the explorer tree's engine script "@Explorer_Engine.js": the node objects, their
// drawing in the navigation frame, the clicks, the highlight and the state kept in cookies, for
// the four ways of drawing that the browser allows. The text is fixed but for the picture names
// and the content frame's name, which come from the site's named constants, and the highlight
// background of the theme.
#include "web/kClassWebsite.h"

#include <QHash>

namespace {

// Written as it stands; each %Name% is one of the constants of explorerEngineTokens.
const char* const explorerEngineParts[] = {
R"JS(//************************************************************************
function Folder(folderDescription, hreference)
{
  //constant data
  this.desc          = folderDescription;
  this.hreference    = hreference;
  this.id            = -1;
  this.navObj        = 0;
  this.iconImg       = 0;
  this.nodeImg       = 0;
  this.iconSrc       = PATH_ICONS + '%ProjectOpen%';
  this.iconSrcClosed = PATH_ICONS + '%ProjectClose%';
  this.children      = new Array;
  this.nChildren     = 0;
  this.level         = 0;
  this.leftSideCoded = '';
  this.isLastNode    = false;
  this.parentObj     = null;
  this.maySelect     = true;
  this.prependHTML   = '';

  //dynamic data
  this.isOpen             = false;
  this.isLastOpenedFolder = false;
  this.isRendered         = 0;

  //methods
  this.initialize                    = initializeFolder;
  this.setState                      = setStateFolder;
  this.addChild                      = addChild;
  this.addChildren                   = addChildren;
  this.createIndex                   = createEntryIndex;
  this.escondeBlock                  = escondeBlock;
  this.esconde                       = escondeFolder;
  this.folderMstr                    = folderMstr;
  this.renderOb                      = drawFolder;
  this.totalHeight                   = totalHeight;
  this.subEntries                    = folderSubEntries;
  this.linkHTML                      = linkFolderHTML;
  this.blockStartHTML                = blockStartHTML;
  this.blockEndHTML                  = blockEndHTML;
  this.nodeImageSrc                  = nodeImageSrc;
  this.iconImageSrc                  = iconImageSrc;
  this.getID                         = getID;
  this.forceOpeningOfAncestorFolders = forceOpeningOfAncestorFolders;
}

//************************************************************************
function initializeFolder(level, lastNode, leftSide)
{
  var i = 0;
  var child;
  var count = this.nChildren;

  this.createIndex();
  this.level = level;
  this.leftSideCoded = leftSide;

  // Opening at start never closes a folder that the data script opened
  if (browserVersion == 0 || STARTALLOPEN == 1)
    this.isOpen = true;

  if (level > 0)
  {
    if (lastNode)
      leftSide = leftSide + '0';
    else
      leftSide = leftSide + '1';
  }

  this.isLastNode = lastNode;

  if (count > 0)
  {
    for (i = 0; i < this.nChildren; i++)
    {
      child = this.children[i];
      if (typeof child.initialize == 'undefined')
      {
        // A document given as an array; anything else cannot be drawn as it is
        if (typeof child == 'string' || typeof child[0] == 'undefined')
        {
          child = ['item incorrectly defined', ''];
          this.children[i] = child;
        }
        child.initialize = initializeItem;
        child.createIndex = createEntryIndex;
        if (typeof child.maySelect == 'undefined')
          child.maySelect = true;
        child.forceOpeningOfAncestorFolders = forceOpeningOfAncestorFolders;
      }
      if (i == this.nChildren - 1)
        child.initialize(level + 1, 1, leftSide);
      else
        child.initialize(level + 1, 0, leftSide);
    }
  }
}

//************************************************************************
function drawFolder(insertAtObj)
{
  var nodeName = '';
  var auxEv = '';
  var docW = '';
  var leftSide = '';
  var container;

  finalizeCreationOfChildDocs(this);

  leftSide = leftSideHTML(this.leftSideCoded);

  if (browserVersion > 0)
    auxEv = "<a href='javascript:clickOnNode(\"" + this.getID() + "\")'>";
  else
    auxEv = '<a>';

  nodeName = this.nodeImageSrc();

  if (this.level > 0)
  {
    if (this.isLastNode)
      leftSide = leftSide + '<td valign=top>' + auxEv;
    else
      leftSide = leftSide + '<td valign=top background=' + PATH_ICONS + '%LineVertical%>' + auxEv;
    leftSide = leftSide + "<img name='nodeIcon" + this.id + "' id='nodeIcon" + this.id + "' src='" + nodeName + "' width=16 height=22 border=0></a></td>";
  }

  this.isRendered = 1;

  if (browserVersion == 2)
  {
    if (!doc.yPos)
      doc.yPos = 20;
  }

  docW = this.blockStartHTML('folder');
  docW = docW + '<tr>' + leftSide + '<td valign=top>';
  if (USEICONS)
  {
    docW = docW + this.linkHTML(false);
    docW = docW + "<img id='folderIcon" + this.id + "' name='folderIcon" + this.id + "' src='" + this.iconImageSrc() + "' border=0></a>";
  }
  else
  {
    if (this.prependHTML == '')
      docW = docW + '<img src=' + PATH_ICONS + "%TempEmpty% height='2' width='2'>";
  }
  docW = docW + '</td>' + this.prependHTML;
  if (WRAPTEXT)
    docW = docW + '<td valign=middle width=100%>';
  else
    docW = docW + '<td valign=middle nowrap width=100%>';
  if (USETEXTLINKS)
    docW = docW + this.linkHTML(true) + this.desc + '</a>';
  else
    docW = docW + this.desc;
  docW = docW + '</td>';
  docW = docW + this.blockEndHTML();

  if (insertAtObj == null)
  {
    if (supportsDeferral)
    {
      // From here on the tree grows by insertion into its own container
      doc.write('<div id=domRoot></div>');
      container = getElById('domRoot');
      container.insertAdjacentHTML('beforeEnd', docW);
    }
    else
      doc.write(docW);
  }
  else
    insertAtObj.insertAdjacentHTML('afterEnd', docW);

  if (browserVersion == 2)
  {
    this.navObj = doc.layers['folder' + this.id];
    if (USEICONS)
      this.iconImg = this.navObj.document.images['folderIcon' + this.id];
    this.nodeImg = this.navObj.document.images['nodeIcon' + this.id];
    doc.yPos = doc.yPos + this.navObj.clip.height;
  }
  else if (browserVersion != 0)
  {
    this.navObj = getElById('folder' + this.id);
    if (USEICONS)
      this.iconImg = getElById('folderIcon' + this.id);
    this.nodeImg = getElById('nodeIcon' + this.id);
  }
}

//************************************************************************
function setStateFolder(isOpen)
{
  var subEntries = 0;
  var totalHeight = 0;
  var fIt = 0;
  var i = 0;
  var currentOpen;
  var entries;

  if (isOpen == this.isOpen)
    return;

  if (browserVersion == 2)
  {
    // Only the direct children count: an open sub-folder closes below and moves its own followers
    for (i = 0; i < this.nChildren; i++)
      totalHeight = totalHeight + this.children[i].navObj.clip.height;
    subEntries = this.subEntries();
    if (this.isOpen)
      totalHeight = 0 - totalHeight;
    for (fIt = this.id + subEntries + 1; fIt < nEntries; fIt++)
      indexOfEntries[fIt].navObj.moveBy(0, totalHeight);
  }
  this.isOpen = isOpen;

  if (!this.isOpen && this.getID() != foldersTree.getID() && PRESERVESTATE)
  {
    currentOpen = GetCookie('clickedFolder');
    if (currentOpen != null)
    {
      // The first entry equal to the whole id goes, with its separator
      entries = currentOpen.split(cookieCutter);
      for (i = 0; i < entries.length - 1; i++)
        if (entries[i] == String(this.getID()))
        {
          entries.splice(i, 1);
          break;
        }
      SetCookie('clickedFolder', entries.join(cookieCutter));
    }
  }

  if (!this.isOpen && this.isLastOpenedFolder)
  {
    lastOpenedFolder = null;
    this.isLastOpenedFolder = false;
  }
  propagateChangesInState(this);
}

//************************************************************************
function propagateChangesInState(folder)
{
  var i = 0;

  // A folder without children keeps the line end it was drawn with; the root has no node image
  if (folder.nChildren > 0 && folder.level > 0)
    folder.nodeImg.src = folder.nodeImageSrc();

  if (USEICONS)
    folder.iconImg.src = folder.iconImageSrc();

  // Drawn after the folder's block from the last child up, the children stand in their order
  for (i = folder.nChildren - 1; i >= 0; i--)
  {
    if (folder.isOpen)
      folder.children[i].folderMstr(folder.navObj);
    else
      folder.children[i].esconde();
  }
}

//************************************************************************
function escondeFolder()
{
  this.escondeBlock();
  this.setState(0);
}

//************************************************************************
function linkFolderHTML(isTextLink)
{
  var docW = '';

)JS",
R"JS(  if (this.hreference)
  {
    if (USEFRAMES)
      docW = docW + "<a href='" + this.hreference + "' target=\"%FrameProcess%\" ";
    else
      docW = docW + "<a href='" + this.hreference + "' target=_top ";

    if (isTextLink)
      docW = docW + 'id="itemTextLink' + this.id + '" ';

    if (browserVersion > 0)
      docW = docW + "onClick='javascript:clickOnFolder(\"" + this.getID() + "\")'";

    docW = docW + '>';
  }
  else
    docW = docW + '<a>';

  return docW;
}

//************************************************************************
function addChild(childNode)
{
  this.children[this.nChildren] = childNode;
  childNode.parentObj = this;
  this.nChildren++;
  return childNode;
}

//************************************************************************
function addChildren(listOfChildren)
{
  var i = 0;

  this.children = listOfChildren;
  this.nChildren = listOfChildren.length;
  for (i = 0; i < this.nChildren; i++)
    this.children[i].parentObj = this;
}

//************************************************************************
function folderSubEntries()
{
  var i = 0;
  var count = this.nChildren;

  for (i = 0; i < this.nChildren; i++)
  {
    if (this.children[i].children)
      count = count + this.children[i].subEntries();
  }
  return count;
}

//************************************************************************
function nodeImageSrc()
{
  var srcStr = '';

  if (this.isLastNode)
  {
    if (this.nChildren == 0)
      srcStr = PATH_ICONS + '%LineEdge2%';
    else if (this.isOpen)
      srcStr = PATH_ICONS + '%NodeMinus2%';
    else
      srcStr = PATH_ICONS + '%NodePlus2%';
  }
  else
  {
    if (this.nChildren == 0)
      srcStr = PATH_ICONS + '%LineEdge1%';
    else if (this.isOpen)
      srcStr = PATH_ICONS + '%NodeMinus1%';
    else
      srcStr = PATH_ICONS + '%NodePlus1%';
  }
  return srcStr;
}

//************************************************************************
function iconImageSrc()
{
  if (this.isOpen)
    return this.iconSrc;
  else
    return this.iconSrcClosed;
}

//************************************************************************
function Item(itemDescription)
{
  this.desc          = itemDescription;
  this.level         = 0;
  this.isLastNode    = false;
  this.leftSideCoded = '';
  this.parentObj     = null;
  this.maySelect     = true;

  this.initialize                    = initializeItem;
  this.createIndex                   = createEntryIndex;
  this.forceOpeningOfAncestorFolders = forceOpeningOfAncestorFolders;

  finalizeCreationOfItem(this);
}

//************************************************************************
function finalizeCreationOfItem(itemArray)
{
  itemArray.navObj      = 0;
  itemArray.iconImg     = 0;
  itemArray.iconSrc     = PATH_ICONS + '%TempDummy%';
  itemArray.isRendered  = 0;
  itemArray.nChildren   = 0;
  itemArray.prependHTML = '';

  itemArray.escondeBlock   = escondeBlock;
  itemArray.esconde        = escondeBlock;
  itemArray.folderMstr     = folderMstr;
  itemArray.renderOb       = drawItem;
  itemArray.totalHeight    = totalHeight;
  itemArray.blockStartHTML = blockStartHTML;
  itemArray.blockEndHTML   = blockEndHTML;
  itemArray.getID          = getID;
}

//************************************************************************
function initializeItem(level, lastNode, leftSide)
{
  this.createIndex();
  this.level = level;
  this.leftSideCoded = leftSide;
  this.isLastNode = lastNode;
}

//************************************************************************
function drawItem(insertAtObj)
{
  var leftSide = leftSideHTML(this.leftSideCoded);
  var docW = '';
  var fullLink = '';

  // The handler opens the address, the browser never follows the anchor itself
  fullLink = 'href="' + this.link + '" target="' + this.target + '" onClick="clickOnLink(\'' + this.getID() + '\', \'' + this.link + '\',\'' + this.target + '\');return false;"';

  this.isRendered = 1;

  if (this.level > 0)
  {
    if (this.isLastNode)
      leftSide = leftSide + "<td valign=top><img src='" + PATH_ICONS + "%LineEdge2%' width='16' height='22'></td>";
    else
      leftSide = leftSide + '<td valign=top background=' + PATH_ICONS + "%LineVertical%><img src='" + PATH_ICONS + "%LineEdge1%' width='16' height='22'></td>";
  }

  docW = docW + this.blockStartHTML('item');
  docW = docW + '<tr>' + leftSide + '<td valign=top>';
  if (USEICONS)
    docW = docW + '<a ' + fullLink + ' id="itemIconLink' + this.id + '">' + "<img id='itemIcon" + this.id + "' src='" + this.iconSrc + "' border=0></a>";
  else if (this.prependHTML == '')
    docW = docW + '<img src=' + PATH_ICONS + "%TempEmpty% height='2' width='3'>";
  docW = docW + '</td>' + this.prependHTML;
  if (WRAPTEXT)
    docW = docW + '<td valign=middle width=100%>';
  else
    docW = docW + '<td valign=middle nowrap width=100%>';
  if (USETEXTLINKS)
    docW = docW + '<a ' + fullLink + ' id="itemTextLink' + this.id + '">' + this.desc + '</a>';
  else
    docW = docW + this.desc;
  docW = docW + '</td>';
  docW = docW + this.blockEndHTML();

  if (insertAtObj == null)
    doc.write(docW);
  else
    insertAtObj.insertAdjacentHTML('afterEnd', docW);

  if (browserVersion == 2)
  {
    this.navObj = doc.layers['item' + this.id];
    if (USEICONS)
      this.iconImg = this.navObj.document.images['itemIcon' + this.id];
    doc.yPos = doc.yPos + this.navObj.clip.height;
  }
  else if (browserVersion != 0)
  {
    this.navObj = getElById('item' + this.id);
    if (USEICONS)
      this.iconImg = getElById('itemIcon' + this.id);
  }
}

//************************************************************************
function forceOpeningOfAncestorFolders()
{
  if (this.parentObj == null || this.parentObj.isOpen)
    return;
  this.parentObj.forceOpeningOfAncestorFolders();
  clickOnNodeObj(this.parentObj);
}

//************************************************************************
function escondeBlock()
{
  if (browserVersion == 1 || browserVersion == 3)
  {
    if (this.navObj.style.display == 'none')
      return;
    this.navObj.style.display = 'none';
  }
  else
  {
    if (this.navObj.visibility == 'hidden')
      return;
    this.navObj.visibility = 'hidden';
  }
}

//************************************************************************
function folderMstr(domObj)
{
  if (!this.isRendered)
    this.renderOb(domObj);
  else if (browserVersion == 1 || browserVersion == 3)
    this.navObj.style.display = 'block';
  else
    this.navObj.visibility = 'show';
}

//************************************************************************
function blockStartHTML(idprefix)
{
  var idParam = "id='" + idprefix + this.id + "'";
  var docW = '';

  if (browserVersion == 2)
    docW = '<layer ' + idParam + ' top=' + doc.yPos + ' visibility=show>';
  else if (browserVersion != 0)
    docW = '<div ' + idParam + " style='display:block;'>";

  docW = docW + '<table border=0 cellspacing=0 cellpadding=0 width=100% >';
  return docW;
}

//************************************************************************
function blockEndHTML()
{
  var docW = '</table>';

  if (browserVersion == 2)
    docW = docW + '</layer>';
  else if (browserVersion != 0)
    docW = docW + '</div>';
  return docW;
}

//************************************************************************
function createEntryIndex()
{
  this.id = nEntries;
  indexOfEntries[nEntries] = this;
  nEntries++;
}

//************************************************************************
function totalHeight()
{
  var i = 0;
  var height = this.navObj.clip.height;

  if (this.isOpen)
    for (i = 0; i < this.nChildren; i++)
      height = height + this.children[i].totalHeight();
  return height;
}

//************************************************************************
function leftSideHTML(leftSideCoded)
{
  var i = 0;
  var retStr = '';

  for (i = 0; i < leftSideCoded.length; i++)
  {
    if (leftSideCoded.charAt(i) == '1')
      retStr = retStr + '<td valign=top background=' + PATH_ICONS + "%LineVertical%><img src='" + PATH_ICONS + "%LineVertical%' width='16' height='22'></td>";
    if (leftSideCoded.charAt(i) == '0')
      retStr = retStr + "<td valign=top><img src='" + PATH_ICONS + "%TempEmpty%' width='16' height='22'></td>";
  }
  return retStr;
}

)JS",
R"JS(//************************************************************************
function getID()
{
  // An external id, when a data script gives one, survives changes of the tree
  if (typeof this.xID != 'undefined')
    return this.xID;
  else
    return this.id;
}

//************************************************************************
// Events
// ***********************************************************************
function clickOnFolder(folderId)
{
  var clicked = findObj(folderId);

  if (typeof clicked == 'undefined' || clicked == null)
  {
    alert('System was not able to find the node object corresponding to ID=' + folderId + '. If the configuration file sets a.xID values, it must set them for ALL nodes, including the foldersTree root.');
    return;
  }

  // A link click opens its folder and never closes it
  if (!clicked.isOpen)
    clickOnNodeObj(clicked);

  if (lastOpenedFolder != null && lastOpenedFolder != folderId)
    clickOnNode(lastOpenedFolder);

  if (clicked.nChildren == 0)
  {
    lastOpenedFolder = folderId;
    clicked.isLastOpenedFolder = true;
  }

  if (isLinked(clicked.hreference))
    highlightObjLink(clicked);
}

//************************************************************************
function clickOnNode(folderId)
{
  var clickedFolder = findObj(folderId);

  if (typeof clickedFolder == 'undefined' || clickedFolder == null)
  {
    alert('System was not able to find the node object corresponding to ID=' + folderId + '. If the configuration file sets a.xID, it must set foldersTree.xID as well.');
    return;
  }

  clickOnNodeObj(clickedFolder);
}

//************************************************************************
function clickOnNodeObj(folderObj)
{
  var i = 0;
  var currentOpen;
  var entries;

  folderObj.setState(!folderObj.isOpen);

  if (folderObj.id != foldersTree.id && PRESERVESTATE)
  {
    currentOpen = GetCookie('clickedFolder');
    if (currentOpen == null)
      currentOpen = '';

    if (!folderObj.isOpen)
    {
      entries = currentOpen.split(cookieCutter);
      for (i = 0; i < entries.length - 1; i++)
        if (entries[i] == String(folderObj.getID()))
        {
          entries.splice(i, 1);
          break;
        }
      SetCookie('clickedFolder', entries.join(cookieCutter));
    }
    else
      SetCookie('clickedFolder', currentOpen + folderObj.getID() + cookieCutter);
  }
}

//************************************************************************
function clickOnLink(clickedId, target, windowName)
{
  highlightObjLink(findObj(clickedId));
  if (isLinked(target))
    window.open(target, windowName);
}

//************************************************************************
// Auxiliary Functions
//************************************************************************
function finalizeCreationOfChildDocs(folderObj)
{
  var i = 0;
  var child;

  for (i = 0; i < folderObj.nChildren; i++)
  {
    child = folderObj.children[i];
    // Only a document array has an element 0
    if (typeof child[0] != 'undefined')
    {
      child.desc = child[0];
      setItemLink(child, GLOBALTARGET, child[1]);
      finalizeCreationOfItem(child);
    }
  }
}

//************************************************************************
function findObj(id)
{
  var i = 0;

  if (typeof foldersTree.xID != 'undefined')
  {
    for (i = 0; i < nEntries && indexOfEntries[i].xID != id; i++)
      ;
    id = i;
  }

  // A node kept from an earlier publication, or a text that is no number, finds nothing
  if (!(id < nEntries))
    return null;
  else
    return indexOfEntries[id];
}

//************************************************************************
function isLinked(hrefText)
{
  var result = true;

  result = (result && hrefText != null);
  result = (result && hrefText != '');
  result = (result && hrefText.indexOf('undefined') < 0);
  result = (result && hrefText.indexOf('parent.op') < 0);
  return result;
}

//************************************************************************
function highlightObjLink(nodeObj)
{
  var clickedDOMObj;
  var previousDOMObj;

  if (!HIGHLIGHT || nodeObj == null || nodeObj.maySelect == false)
    return;

  if (browserVersion == 1 || browserVersion == 3)
  {
    clickedDOMObj = getElById('itemTextLink' + nodeObj.id);
    if (clickedDOMObj != null)
    {
      if (lastClicked != null)
      {
        previousDOMObj = getElById('itemTextLink' + lastClicked.id);
        if (previousDOMObj != null)
        {
          previousDOMObj.style.color = lastClickedColor;
          previousDOMObj.style.backgroundColor = lastClickedBgColor;
        }
      }
      lastClickedColor = clickedDOMObj.style.color;
      lastClickedBgColor = clickedDOMObj.style.backgroundColor;
      clickedDOMObj.style.color = HIGHLIGHT_COLOR;
      clickedDOMObj.style.backgroundColor = HIGHLIGHT_BG;
    }
  }

  lastClicked = nodeObj;
  if (PRESERVESTATE)
    SetCookie('highlightedTreeviewLink', nodeObj.getID());
}

//************************************************************************
function AddFolder(parentFolder, childFolder)
{
  return parentFolder.addChild(childFolder);
}

//************************************************************************
function AddGroup(parentFolder, childFolder, hasChild)
{
  newGroup = parentFolder.addChild(childFolder);
  if (hasChild)
    newGroup.iconSrc = PATH_ICONS + '%GroupOpen%';
  else
    newGroup.iconSrc = PATH_ICONS + '%GroupClose%';
  newGroup.iconSrcClosed = PATH_ICONS + '%GroupClose%';
  return newGroup;
}

//************************************************************************
function AddModel(pModelType, parentFolder, childFolder, hasChild)
{
  newModel = parentFolder.addChild(childFolder);
  if (hasChild)
    newModel.iconSrc = PATH_ICONS + '%ModelPrefix%' + pModelType + '_Open%Png%';
  else
    newModel.iconSrc = PATH_ICONS + '%ModelPrefix%' + pModelType + '_Close%Png%';
  newModel.iconSrcClosed = PATH_ICONS + '%ModelPrefix%' + pModelType + '_Close%Png%';
  return newModel;
}

//************************************************************************
function AddDocument(parentFolder, document)
{
  return parentFolder.addChild(document);
}

//************************************************************************
function GetFolder(description, hreference)
{
  folder = new Folder(description, hreference);
  return folder;
}

//************************************************************************
function GetLink(optionFlags, description, linkData)
{
  // Numbers, and texts that read as numbers, are the flags of an older interface
  if (optionFlags >= 0)
  {
    alert('Change your System configuration file to use the new style of target argument in GetLink');
    return;
  }

  newItem = new Item(description);
  setItemLink(newItem, optionFlags, linkData);
  return newItem;
}

//************************************************************************
function setItemLink(item, optionFlags, linkData)
{
  var targetFlag = '';
  var target = '';
  var protocolFlag = '';
  var protocol = '';

  targetFlag = optionFlags.charAt(0);
  if (targetFlag == 'B')
    target = '_blank';
  if (targetFlag == 'P')
    target = '_parent';
  if (targetFlag == 'R')
    target = '%FrameProcess%';
  if (targetFlag == 'S')
    target = '_self';
  if (targetFlag == 'T')
    target = '_top';

  if (optionFlags.length > 1)
  {
    protocolFlag = optionFlags.charAt(1);
    if (protocolFlag == 'h')
      protocol = 'http://';
    if (protocolFlag == 's')
      protocol = 'https://';
    if (protocolFlag == 'f')
      protocol = 'ftp://';
    if (protocolFlag == 'm')
      protocol = 'mailto:';
  }

  item.link = protocol + linkData;
  item.target = target;
}

//************************************************************************
function preLoadIcons()
{
  arImageSrc = new Array('%LineVertical%', '%NodeMinus2%', '%NodeMinus1%', '%NodePlus2%', '%NodePlus1%', '%TempEmpty%', '%LineEdge2%', '%LineEdge1%', '%ProjectClose%', '%ProjectOpen%', '%TempDummy%');
  arImageList = new Array();

)JS",
R"JS(  for (counter = 0; counter < arImageSrc.length; counter++)
  {
    arImageList[counter] = new Image();
    arImageList[counter].src = PATH_ICONS + arImageSrc[counter];
  }
}

//************************************************************************
function setInitialLayout()
{
  if (browserVersion > 0 && !STARTALLOPEN)
    clickOnNodeObj(foldersTree);

  if (!STARTALLOPEN && browserVersion > 0 && PRESERVESTATE)
    PersistentFolderOpening();
}

//************************************************************************
function renderAllTree(nodeObj, parent)
{
  var i = 0;

  nodeObj.renderOb(parent);
  // Inserted after the node's block from the last child up, the subtree stands in document order
  if (supportsDeferral)
    for (i = nodeObj.nChildren - 1; i >= 0; i--)
      renderAllTree(nodeObj.children[i], nodeObj.navObj);
  else
    for (i = 0; i < nodeObj.nChildren; i++)
      renderAllTree(nodeObj.children[i], null);
}

//************************************************************************
function hideWholeTree(nodeObj, hideThisOne, nodeObjMove)
{
  var heightContained = 0;
  var heightInChild = 0;
  var childrenMove = nodeObjMove;
  var i = 0;

  if (hideThisOne)
    nodeObj.escondeBlock();

  if (browserVersion == 2)
    nodeObj.navObj.moveBy(0, 0 - nodeObjMove);

  // Every folder's children end up stacked directly below it, hidden
  for (i = 0; i < nodeObj.nChildren; i++)
  {
    heightInChild = hideWholeTree(nodeObj.children[i], true, childrenMove);
    if (browserVersion == 2)
    {
      heightContained = heightContained + heightInChild + nodeObj.children[i].navObj.clip.height;
      childrenMove = childrenMove + heightInChild;
    }
  }
  return heightContained;
}

//************************************************************************
if (typeof HTMLElement != 'undefined' && !HTMLElement.prototype.insertAdjacentElement)
{
  HTMLElement.prototype.insertAdjacentElement = function (where, parsedNode)
  {
    switch (where)
    {
      case 'beforeBegin':
        this.parentNode.insertBefore(parsedNode, this);
        break;
      case 'afterBegin':
        this.insertBefore(parsedNode, this.firstChild);
        break;
      case 'beforeEnd':
        this.appendChild(parsedNode);
        break;
      case 'afterEnd':
        if (this.nextSibling)
          this.parentNode.insertBefore(parsedNode, this.nextSibling);
        else
          this.parentNode.appendChild(parsedNode);
        break;
    }
  };

  HTMLElement.prototype.insertAdjacentHTML = function (where, htmlStr)
  {
    var range = this.ownerDocument.createRange();
    var parsedHTML;

    range.setStartBefore(this);
    parsedHTML = range.createContextualFragment(htmlStr);
    this.insertAdjacentElement(where, parsedHTML);
  };
}

//************************************************************************
function getElById(idVal)
{
  if (document.getElementById != null)
    return document.getElementById(idVal);
  if (document.all != null)
    return document.all[idVal];

  alert('Problem getting element by id');
  return null;
}

//************************************************************************
function PersistentFolderOpening()
{
  var stateInCookie;
  var fldStr = '';
  var fldArr;
  var fldPos = 0;
  var nodeObj;

  stateInCookie = GetCookie('clickedFolder');
  // The re-openings below enter their folders again
  SetCookie('clickedFolder', '');

  if (stateInCookie != null)
  {
    fldArr = stateInCookie.split(cookieCutter);
    for (fldPos = 0; fldPos < fldArr.length; fldPos++)
    {
      fldStr = fldArr[fldPos];
      if (fldStr != '')
      {
        nodeObj = findObj(fldStr);
        if (nodeObj != null)
        {
          if (nodeObj.setState)
          {
            nodeObj.forceOpeningOfAncestorFolders();
            clickOnNodeObj(nodeObj);
          }
          else
            alert('Internal id is not pointing to a folder anymore.\nConsider giving an ID to the tree and external IDs to the individual nodes.');
        }
      }
    }
  }
}

//************************************************************************
function storeAllNodesInClickCookie(treeNodeObj)
{
  var currentOpen;
  var i = 0;

  if (typeof treeNodeObj.setState == 'undefined')
    return;

  currentOpen = GetCookie('clickedFolder');
  if (currentOpen == null)
    currentOpen = '';

  if (treeNodeObj.getID() != foldersTree.getID())
    SetCookie('clickedFolder', currentOpen + treeNodeObj.getID() + cookieCutter);

  for (i = 0; i < treeNodeObj.nChildren; i++)
    storeAllNodesInClickCookie(treeNodeObj.children[i]);
}

//************************************************************************
function CookieBranding(name)
{
  // Several trees on one host keep cookies of their own
  if (typeof foldersTree.treeID != 'undefined')
    return name + foldersTree.treeID;
  else
    return name;
}

//************************************************************************
function GetCookie(name)
{
  var arg = '';
  var alen = 0;
  var clen = 0;
  var i = 0;
  var j = 0;

  name = CookieBranding(name);
  arg = name + '=';
  alen = arg.length;
  clen = document.cookie.length;

  // A key counts at the start of the text or directly after a blank
  while (i < clen)
  {
    j = i + alen;
    if (document.cookie.substring(i, j) == arg)
      return getCookieVal(j);
    i = document.cookie.indexOf(' ', i) + 1;
    if (i == 0)
      break;
  }
  return null;
}

//************************************************************************
function getCookieVal(offset)
{
  var endstr = document.cookie.indexOf(';', offset);

  if (endstr == -1)
    endstr = document.cookie.length;
  return unescape(document.cookie.substring(offset, endstr));
}

//************************************************************************
function SetCookie(name, value)
{
  var argc = arguments.length;
  var expires = (argc > 2) ? arguments[2] : null;
  var domain = (argc > 4) ? arguments[4] : null;
  var secure = (argc > 5) ? arguments[5] : false;
  var path = '/';

  name = CookieBranding(name);
  document.cookie = name + '=' + escape(value) +
    ((expires == null) ? '' : ('; expires=' + expires.toGMTString())) +
    ('; path=' + path) +
    ((domain == null) ? '' : ('; domain=' + domain)) +
    ((secure == true) ? '; secure' : '');
}

//************************************************************************
function ExpireCookie(name)
{
  var exp = new Date();
  var cval;

  exp.setTime(exp.getTime() - 1);
  cval = GetCookie(name);
  name = CookieBranding(name);
  document.cookie = name + '=' + cval + '; expires=' + exp.toGMTString();
}

//************************************************************************
//MAIN PROGRAM
//************************************************************************
var USETEXTLINKS    = 0;
var STARTALLOPEN    = 0;
var USEFRAMES       = 1;
var USEICONS        = 1;
var WRAPTEXT        = 0;
var PERSERVESTATE   = 0;
var PRESERVESTATE   = 0;
var PATH_ICONS      = '';
var HIGHLIGHT       = 0;
var HIGHLIGHT_COLOR = 'white';
var HIGHLIGHT_BG    = %HighlightBg%;
var BUILDALL        = 0;
var GLOBALTARGET    = 'R';


//Other variables
var lastClicked        = null;
var lastClickedColor;
var lastClickedBgColor;
var indexOfEntries     = new Array;
var nEntries           = 0;
var browserVersion     = 0;
var selectedFolder     = 0;
var lastOpenedFolder   = null;
var t                  = 0;
var doc                = document;
var supportsDeferral   = false;
var cookieCutter       = '^';

doc.yPos = 0;

//************************************************************************
// Main function
function initializeDocument()
{
  var nodeObj;
  var highlighted;

  preLoadIcons();

  switch (navigator.family)
  {
    case 'ie4':
      browserVersion = 1;
      break;
    case 'opera':
      browserVersion = (navigator.version > 6 ? 1 : 0);
      break;
    case 'nn4':
      browserVersion = 2;
      break;
    case 'gecko':
      browserVersion = 3;
      break;
    case 'safari':
      browserVersion = 1;
      break;
    default:
      browserVersion = 0;
      break;
  }

)JS",
R"JS(  if (PERSERVESTATE)
    PRESERVESTATE = 1;

  supportsDeferral = ((navigator.family == 'ie4' && navigator.version >= 5 && navigator.OS != 'mac') || browserVersion == 3);
  supportsDeferral = supportsDeferral & (!BUILDALL);

  if (!USEFRAMES && browserVersion == 2)
    browserVersion = 0;

  // A stored list of open folders wins over opening them all
  if (PRESERVESTATE && GetCookie('clickedFolder') != null)
    STARTALLOPEN = 0;

  foldersTree.initialize(0, true, '');

  if (supportsDeferral && !STARTALLOPEN)
    foldersTree.renderOb(null);
  else
  {
    renderAllTree(foldersTree, null);

    if (PRESERVESTATE && STARTALLOPEN)
      storeAllNodesInClickCookie(foldersTree);

    // The page must scroll as far as the layers reach
    if (browserVersion == 2)
      doc.write('<layer top=' + indexOfEntries[nEntries - 1].navObj.top + '>&nbsp;</layer>');

    if (browserVersion != 0 && !STARTALLOPEN)
      hideWholeTree(foldersTree, false, 0);
  }

  setInitialLayout();

  if (PRESERVESTATE)
  {
    highlighted = GetCookie('highlightedTreeviewLink');
    if (highlighted != null && highlighted != '')
    {
      nodeObj = findObj(highlighted);
      if (nodeObj != null)
      {
        nodeObj.forceOpeningOfAncestorFolders();
        highlightObjLink(nodeObj);
      }
      else
        SetCookie('highlightedTreeviewLink', '');
    }
  }
}
//************************************************************************
)JS",
};

}  // namespace

// Turns the fixed script parts into the finished engine text in three steps: join the parts,
// collect the named constants, then pass over the joined text once from left to right, copying and
// replacing. pHighlightBg goes in as it stands behind "var HIGHLIGHT_BG =", so it must be a
// complete JavaScript expression that brings its own quotes. With '#336699', quotes included, the
// script gets a valid string. Without the quotes, or with an empty argument, the statement is a
// syntax error, and a browser then runs nothing of the whole script, not just that line.
QString kClassWebsite::FExplorerEngine_Text(const QString& pHighlightBg) const
{
    // The parts have to become one text before the search starts, because they are cut in the
    // middle of functions: linkFolderHTML begins in the first part and goes on in the second,
    // preLoadIcons runs from the third into the fourth, and initializeDocument from the fourth
    // into the fifth. A single part is therefore no valid script, and anything put between two
    // parts would land inside a function body. Joining first also means that a token would still
    // be recognised if a later cut went through it.
    QString text;
    // The array order is the script order, so a new part must stand at the place where its code
    // belongs. fromLatin1 makes one character out of every byte, which is exact for the plain
    // ASCII of the present script. A letter outside ASCII in a source stored as UTF-8 would come
    // out as two or more wrong characters, so messages and comments inside the script have to stay
    // ASCII as long as this conversion is used.
    for (const char* part : explorerEngineParts)
        text += QString::fromLatin1(part);
    // The site file list holds the thirteen fixed pictures first, in this order.
    const QHash<QString, QString> tokens = {
        {QStringLiteral("TempEmpty"), FileExplorerIcons[0]},     {QStringLiteral("TempDummy"), FileExplorerIcons[1]},
        {QStringLiteral("LineEdge2"), FileExplorerIcons[2]},     {QStringLiteral("NodeMinus2"), FileExplorerIcons[3]},
        {QStringLiteral("NodeMinus1"), FileExplorerIcons[4]},    {QStringLiteral("LineEdge1"), FileExplorerIcons[5]},
        {QStringLiteral("NodePlus2"), FileExplorerIcons[6]},     {QStringLiteral("NodePlus1"), FileExplorerIcons[7]},
        {QStringLiteral("LineVertical"), FileExplorerIcons[8]},  {QStringLiteral("ProjectOpen"), FileExplorerIcons[9]},
        {QStringLiteral("ProjectClose"), FileExplorerIcons[10]}, {QStringLiteral("GroupOpen"), FileExplorerIcons[11]},
        {QStringLiteral("GroupClose"), FileExplorerIcons[12]},   {QStringLiteral("ModelPrefix"), ModelIconPrefix},
        {QStringLiteral("Png"), ImageExtension},                 {QStringLiteral("FrameProcess"), FrameProcess},
    };
    // The output is built in a string of its own instead of replacing inside text. The indexes
    // found below thus stay valid however long the inserted values are, and inserted values are
    // not searched again. Chained replace calls would look at them a second time, so that a
    // picture name containing a percent sign could be mistaken for the start of another token.
    QString result;
    // This is an estimate that spares repeated growing, not a limit. Each replacement changes the
    // length: %LineVertical% takes 14 characters in the source, so a picture name of 10 characters
    // makes the result 4 shorter at that place, and one of 20 characters makes it 6 longer. If
    // long names push the result beyond the reserved size, QString enlarges itself and the outcome
    // is the same.
    result.reserve(text.size() + pHighlightBg.size());
    // An index into text, not into result; the two drift apart with the first replacement whose
    // value is not as long as its token. The rule kept through the loop is that everything in text
    // before position has already been written to result in its final form, and nothing from
    // position onwards has been. The type is signed because indexOf, whose results are compared
    // and combined with it, reports a miss as -1.
    qsizetype position = 0;
    // The loop ends because a turn either leaves through the break or moves position forward by at
    // least one: start is not before position, and the branches below continue at start + 1 or at
    // end + 1. If a token is the very last thing in the text, position becomes equal to the size
    // and the loop stops without a tail to copy. An empty text would skip the loop and give an
    // empty result.
    while (position < text.size()) {
        // The search includes the character at position itself, so a token that begins directly
        // behind the previous one is found as well. What it finds is only a candidate: the script
        // uses the percent sign both to mark tokens and as ordinary text, as in "width=100%".
        // Which of the two it is cannot be told from the sign alone, only from the comparison of
        // the name further down.
        const qsizetype start = text.indexOf(u'%', position);
        // No percent sign is left, so the remainder holds no token. In the present script this
        // happens behind %HighlightBg%, which carries the last percent signs; the other variables
        // and the whole of initializeDocument are then copied in one go. The case has to be caught
        // before start is used: with -1 the unknown-name branch would set position to start + 1,
        // which is 0, and the pass would begin again from the top without end.
        if (start < 0) {
            // Without a length, mid reaches to the end of the text, including the closing line
            // break. The view avoids building a temporary string for this long remainder. It
            // refers to the characters of text, which is why text must not be changed while the
            // pass is running; the loop above is the last place that writes to it.
            result += QStringView(text).mid(position);
            // This branch does not move position, so the loop condition would still hold. Without
            // the break the next turn would find the same remainder and append it again, over and
            // over.
            break;
        }
        // Takes the next percent sign, whether or not it belongs to the first. In drawFolder, for
        // example, the sign in "nowrap width=100%" is followed by no other until the one that
        // opens %FrameProcess% in linkFolderHTML, so end lands there and the supposed name is a
        // long stretch of code. If start is the last sign in the text, the search gives -1.
        // Starting at start + 1 is allowed even when that is the end of the text; the answer is
        // then -1 too.
        const qsizetype end = text.indexOf(u'%', start + 1);
        // The plain script before the sign is the same in all three cases below, so it is written
        // before the case is decided. The sign itself is left out, because the branches treat it
        // differently: two drop it together with its token, one writes it back. With position 100
        // and start 140 the characters 100 to 139 are copied; if the sign stands directly at
        // position, the length is 0 and nothing is added.
        result += QStringView(text).mid(position, start - position);
        // Cuts out what lies between the two signs. For %Png% with start 100, end is 104 and
        // mid(101, 3) gives "Png". The test on end keeps a missing second sign, -1, out of the
        // length calculation. In that case the name is empty, as it is for two signs in a row,
        // where the length is 0. The empty name is not in the table, so both cases end in the last
        // branch and count as plain text.
        const QString name = end > start ? text.mid(start + 1, end - start - 1) : QString();
        // The highlight background is compared on its own because it comes with the call, while
        // the entries of the table are constants of the site. The comparison is exact, here as in
        // the table: a different case or a blank inside the signs makes the name unknown. Since
        // the table has no entry of this name, the order of the two tests does not influence the
        // result.
        if (name == QStringLiteral("HighlightBg")) {
            // The value goes straight to the result without being examined, so percent signs in it
            // do no harm: 'rgb(10%,20%,30%)' arrives unchanged. In the browser, highlightObjLink
            // assigns it to style.backgroundColor of the clicked text link, so the expression must
            // yield a colour that CSS accepts; browsers ignore an assignment they cannot read. It
            // shows only where HIGHLIGHT has been switched on, as the script starts with 0, and
            // only for browserVersion 1 or 3.
            result += pHighlightBg;
            // Continues behind the closing sign, so both marks disappear with the name. The token
            // is 13 characters long: with start at 200, end is 212 and the next turn begins at
            // 213, on the semicolon that finishes the statement.
            position = end + 1;
        } else if (tokens.contains(name)) {
            // Asking contains first, and not just testing the value for emptiness, lets a constant
            // that is empty still replace its token. The same entry serves every place that uses
            // it; %LineVertical%, for instance, stands in drawFolder, drawItem, leftSideHTML and
            // preLoadIcons. The picture names end up inside quoted script strings and partly in
            // HTML attributes without quotes, such as background=, so they must contain neither
            // quotes nor blanks. They are appended to PATH_ICONS. A picture moved within
            // FileExplorerIcons changes what is drawn without any error here.
            result += tokens.value(name);
            // The closing sign must be passed over, or it would be taken for an opening one.
            // AddModel shows the effect: its source reads '%ModelPrefix%' + pModelType +
            // '_Open%Png%'. Continuing at end, the closing sign of the prefix would pair with the
            // opening sign of Png, form no known name and be written out, leaving a stray percent
            // sign in the picture name. With end + 1 the code between the two tokens is copied as
            // it is, and the browser later puts the model type between prefix and ending.
            position = end + 1;
        } else {
            // The sign was part of the script, so it is written back. Dropping it would turn
            // "width=100%" into "width=100", which HTML reads as 100 pixels, and the rows of the
            // tree would no longer fill the frame. A misspelled token comes this way too: it stays
            // in the script with its signs and is not reported, and it shows only when the browser
            // asks for a picture of that name. A new token in the script therefore needs its entry
            // in the table above.
            result += u'%';
            // Only the sign is passed over, not the supposed name, because the second sign may
            // open a real token. After "nowrap width=100%" in drawFolder, end is the opening sign
            // of %FrameProcess%. Continuing at start + 1, the next turn begins with that sign and
            // replaces the token correctly. Continuing at end + 1, the name would remain in the
            // script as plain text and folder links would aim at a frame called "FrameProcess%".
            // It also means that two signs in a row come out as two; doubling is no way of
            // escaping.
            position = start + 1;
        }
    }
    // Loading the returned script draws nothing; it defines the functions and sets the options to
    // their defaults. Page settings such as PATH_ICONS, USETEXTLINKS or PRESERVESTATE must thus
    // come after it, or the defaults overwrite them. The data script then has to set foldersTree,
    // which the engine uses but does not create, before initializeDocument is called. That
    // function also reads navigator.family, which is not a standard property of browsers; where
    // nothing has set it, browserVersion stays 0 and the tree is written out with its folders open
    // and not clickable.
    return result;
}
